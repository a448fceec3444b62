#!/usr/bin/env bash
# The author's window on a game of 200,000 files: lumieno --at shows the page
# in its window, and an editor's save of the scenario (a new file renamed
# over the old one) and one of a picture written in place show the page
# again with the change. How long the window and the reloads took is said,
# not held to: the deadlines are only there so that nothing waits for ever
# (the benchmark lumieno_bench_at_line times it).
#
#   large_game_test.sh <lumieno executable> <lumieno_x_close helper>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: large_game_test.sh <lumieno> <lumieno_x_close>}
close_window=${2:?usage: large_game_test.sh <lumieno> <lumieno_x_close>}
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_window" ] || fail "no close helper at $close_window"
need_display_tools

readonly FILES=200000
readonly FIRST=1E905A SECOND=C83232 THIRD=2850C8

game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#$FIRST" "PNG24:$game/img/back01" &&
    convert -size 600x400 "xc:#$SECOND" "PNG24:$game/img/back02" ||
    fail "could not make the background pictures"
scenario() { printf '3,%s\r\n8,1,,one\r\n8,1,,two\r\n' "$1"; }
scenario 1 >"$game/dat/p00"
(cd "$game/snd" && seq -f 's%06g.wav' 1 $FILES | xargs touch) || fail "could not make the files"
[ "$(find "$game/snd" -type f | wc -l)" -eq $FILES ] || fail "snd/ does not hold $FILES files"

start_xvfb 1024x768
note "display $DISPLAY, $FILES files in snd/"

now_ms() { date +%s%3N; }

app_log=$work/program.log
started=$(now_ms)
(cd / && run_on_display "$work/config" "$game/lumieno" --at dat/p00:3) >"$app_log" 2>&1 &
app_pid=$!
wait_for 60 "the window at dat/p00:3" has_window_titled "ルミエノ — dat/p00:3"
note "the window came $(($(now_ms) - started)) ms after the start (the xdotool polls included)"
window=$(window_titled "ルミエノ — dat/p00:3")
wait_for 10 "the background #$FIRST" scene_is "$window" $FIRST

save_as_editor() {
    cat >"$1.new~"
    mv -f "$1.new~" "$1"
}

note "the scenario saved with another background"
saved=$(now_ms)
scenario 2 | save_as_editor "$game/dat/p00"
wait_for 20 "the page again, on the background #$SECOND" scene_is "$window" $SECOND
note "shown again $(($(now_ms) - saved)) ms after the save (screenshots included)"

note "the picture written in place"
saved=$(now_ms)
convert -size 600x400 "xc:#$THIRD" "PNG24:$work/third.png" || fail "could not make the picture"
cat "$work/third.png" >"$game/img/back02"
wait_for 20 "the page again, on the new picture #$THIRD" scene_is "$window" $THIRD
note "shown again $(($(now_ms) - saved)) ms after the write"

app_may_exit=1
"$close_window" "$window" || fail "could not ask the window to close"
wait_for 10 "the program to end when its window closes" bash -c "! kill -0 $app_pid 2>/dev/null"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status, not 0"

echo "PASS: --at on a game of $FILES files: the window, a save renamed over and a write in place shown"
