#!/usr/bin/env bash
# A store folder that cannot be used, and a lock that cannot be taken, on a
# virtual X display. With the config folder's place taken by a regular file
# the player says so before its title screen and runs, and a second start
# still brings the first to the front (status 0) instead of running beside
# it. With something at the lock's name that is not the user's to remove (a
# named pipe of another user, or a folder with a file in it), the player says
# why it cannot start and ends with a status other than 0.
#
#   unusable_config_test.sh <lumieno executable>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: unusable_config_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_display_tools

make_game "$program" '8,1,,Hello\r\n'
start_xvfb 1024x768
note "display $DISPLAY"

# A message box alone on the screen: answered with Enter.
box_shown() { [ "$(window_count)" -eq 1 ] && lacks_window_of_size $TITLE_W $TITLE_H; }
answer_box() {
    local box
    box=$(xdotool search --onlyvisible --class lumieno | head -n1)
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
}

# --- the config folder's place taken by a file --------------------------------------
mkdir -p "$work/unusable"
printf 'not a folder' >"$work/unusable/lumieno"
app_log=$work/first.log
(cd / && run_on_display "$work/unusable" "$game/lumieno") >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the message about the config folder" box_shown
answer_box
wait_for 10 "the title screen after the message" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
second_start_ends "an unusable config folder" "$app_pid" run_on_display "$work/unusable" "$game/lumieno"
[ "$(window_count)" -eq 1 ] || fail "$(window_count) windows after the second start, not the one title screen"
end_program "$title" "the player on an unusable config folder"
[ "$(cat "$work/unusable/lumieno")" = "not a folder" ] || fail "the file in the config folder's place changed"

# --- a lock that cannot be taken -------------------------------------------------------
lock_folder=$work/config/lumieno
mkdir -p "$lock_folder"
if [ "$(id -u)" -eq 0 ]; then
    mkfifo "$lock_folder/lumieno.lock"
    chown 65534:65534 "$lock_folder/lumieno.lock"
    planted="a named pipe of another user"
else
    mkdir "$lock_folder/lumieno.lock"
    printf 'kept' >"$lock_folder/lumieno.lock/kept"
    planted="a folder with a file in it"
fi
app_log=$work/refused.log
(cd / && run_on_display "$work/config" "$game/lumieno") >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the message that the player cannot start ($planted)" box_shown
answer_box
wait_for 10 "the refused player to end" bash -c "! kill -0 $app_pid 2>/dev/null"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -ne 0 ] || fail "a start refused for $planted at the lock's name ended with status 0"
note "refused with status $status"
[ -e "$lock_folder/lumieno.lock" ] || fail "what stood at the lock's name is gone"
[ ! -e "$lock_folder/lumieno.ini" ] || fail "the refused player wrote the store"

echo "PASS: an unusable config folder is told and keeps one player; a refused start fails"
