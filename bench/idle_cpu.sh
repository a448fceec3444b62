#!/usr/bin/env bash
# The processor time the real program takes while a page waits, over 5 s, at
# scale 1, at scale 2 and full screen, on a private 1920 x 1080 Xvfb with
# openbox. A waiting page should cost nothing: no timer runs, nothing paints.
# Run by hand:
#
#   bash bench/idle_cpu.sh <lumieno executable>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/e2e/x_session.sh
source "$here/../tests/e2e/x_session.sh"

program=${1:?usage: idle_cpu.sh <lumieno>}
need_display_tools
command -v openbox >/dev/null || fail "openbox is not installed (bash tools/deps.sh openbox)"

game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#1E905A" "PNG24:$game/img/back01"
printf '3,1\r\n8,2,Ann,Hello\r\n' >"$game/dat/p00"

start_xvfb 1920x1080
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
after_test() { end_process "$wm_pid"; }
sleep 1
app_log=$work/program.log
(cd / && run_on_display "$work/config" "$game/lumieno") >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the title screen" has_window_of_size 300 300
click_in "$(window_of_size 300 300)" $((1800 / 15 + 885 / 30)) $((1695 / 15 + 315 / 30))
wait_for 10 "the game window" has_window_of_size 605 521
sleep 2 # the page types out and waits

ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
measure() {
    sleep 1
    local before after
    before=$(ticks)
    sleep 5
    after=$(ticks)
    echo "$1: $(((after - before) * 1000 / $(getconf CLK_TCK))) ms of processor time in 5 s"
}
measure "scale 1, a page waiting"
xdotool key --clearmodifiers ctrl+plus
wait_for 10 "scale 2" has_window_of_size 1210 1042
measure "scale 2, a page waiting"
xdotool key --clearmodifiers F11
wait_for 10 "full screen" has_window_of_size 1920 1080
measure "full screen, a page waiting"
