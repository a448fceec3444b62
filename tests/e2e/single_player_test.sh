#!/usr/bin/env bash
# Two players on one store, on a virtual X display: the first stands on its
# title screen under another window; a second start (a double click on the
# desktop icon) must end at once with status 0 and bring the first to the
# front, and the store must come out byte for byte as it was. Then the same
# with the game window open, and a start after the first player was killed.
#
#   single_player_test.sh <lumieno executable> <lumieno_x_close helper>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: single_player_test.sh <lumieno> <lumieno_x_close>}
close_window=${2:?usage: single_player_test.sh <lumieno> <lumieno_x_close>}
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_window" ] || fail "no close helper at $close_window"
need_display_tools
command -v display >/dev/null || fail "display (ImageMagick) is not installed"

make_game "$program" '8,1,,Hello\r\n8,1,,Again\r\n'

# A store as a player has it after some chapters.
store=$work/config/lumieno/lumieno.ini
mkdir -p "$(dirname "$store")"
printf '[setting]\nChapter_no=3\nChara_nm=\xe3\x83\x9f\xe3\x83\x8a\xe3\x83\x88\nMessage_speed=2\nMessage_timer=3\nMessage_type=0\nSound_use=1\n' >"$store"
cp "$store" "$work/store.before"
store_unchanged() {
    cmp -s "$work/store.before" "$store" || fail "the store changed ($1):
$(diff <(xxd "$work/store.before") <(xxd "$store"))"
}

start_xvfb 1024x768
note "display $DISPLAY"
app_log=$work/first.log
start_first() {
    (cd / && run_on_display "$work/config" "$game/lumieno") >"$app_log" 2>&1 &
    app_pid=$!
}

# Starts the player again and expects it to end within the limit with
# status 0, leaving the first running.
second_start() {
    second_start_ends "$1" "$app_pid" run_on_display "$work/config" "$game/lumieno"
}

# --- on the title screen -----------------------------------------------------------
start_first
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
cover_screen "$title"
note "the title screen is covered"
second_start "title screen"
wait_for 5 "the title screen in front with the focus" in_front "$title"
[ "$(window_count)" -eq 1 ] || fail "$(window_count) windows of the player after the second start, not 1"
store_unchanged "title screen"
uncover

# --- with the game window open ------------------------------------------------------
note "new game"
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
cover_screen "$game_window"
second_start "game window"
wait_for 5 "the game window in front with the focus" in_front "$game_window"
uncover

# The new game writes nothing until a chapter ends; close it, end the program.
"$close_window" "$game_window" || fail "could not ask the game window to close"
wait_for 10 "the game window to close" lacks_window_of_size $GAME_W $GAME_H
end_program "$title" "the first player"
store_unchanged "after the end"

# --- after a player was killed -------------------------------------------------------
start_first
wait_for 20 "the title screen of a new player" has_window_of_size $TITLE_W $TITLE_H
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
note "killed the player"
start_first
wait_for 20 "the title screen after the killed player" has_window_of_size $TITLE_W $TITLE_H
store_unchanged "after a kill"

echo "PASS: a second start brings the running player to the front and ends; the store is untouched"
