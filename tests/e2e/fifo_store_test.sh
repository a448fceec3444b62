#!/usr/bin/env bash
# A named pipe in place of the settings store, on a virtual X display: the
# player is not held before its title screen; it tells the player once what
# is wrong, plays on, and leaves the pipe as it was.
#
#   fifo_store_test.sh <lumieno executable>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: fifo_store_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_display_tools

make_game "$program" '8,1,,Hello\r\n'
store=$work/config/lumieno/lumieno.ini
mkdir -p "$(dirname "$store")"
mkfifo "$store"

start_xvfb 1024x768
note "display $DISPLAY"
app_log=$work/program.log
(cd / && run_on_display "$work/config" "$game/lumieno") >"$app_log" 2>&1 &
app_pid=$!

# The message comes first, in a box of its own over nothing else.
box_shown() { [ "$(window_count)" -eq 1 ] && lacks_window_of_size $TITLE_W $TITLE_H; }
wait_for 20 "the message about the store" box_shown
box=$(xdotool search --onlyvisible --class lumieno | head -n1)
note "message box $(xdotool getwindowgeometry "$box" | tr '\n' ' ')"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for 10 "the title screen after the message" has_window_of_size $TITLE_W $TITLE_H
[ "$(window_count)" -eq 1 ] || fail "$(window_count) windows beside the title screen: a second message?"
title=$(window_of_size $TITLE_W $TITLE_H)

end_program "$title" "the program"
[ -p "$store" ] || fail "the named pipe in place of the store was replaced"
# Beside the pipe only the lock that keeps one player at a time.
left=$(ls -A "$(dirname "$store")" | tr '\n' ' ')
[ "$left" = "lumieno.ini lumieno.lock " ] || fail "the store's folder holds: $left"

echo "PASS: a named pipe as the store holds nothing up and stays as it was"
