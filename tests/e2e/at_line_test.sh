#!/usr/bin/env bash
# The author's window on the real program, on a virtual X display: lumieno
# --at opens the game window straight at a page, named in its title, beside
# another such window; an editor's save (a new file renamed over the old one)
# of the scenario or of a picture shows the page again with the change; a
# broken save is told in a message box while the window stays, and the save
# that mends it brings the page back; dat/ deleted and made again, as a
# checkout does, is told and then read again, and the saves after it are
# seen. Closing the window ends the program with status 0, and the settings
# store is left as it was, byte for byte. A window that reads a chapter of a
# million lines shows itself and closes at once when asked, whether it still
# says how far reading has come (a slow build, a busy machine) or already
# shows the page (an optimised build reads the lines in a fraction of a
# second); the progress in its title is tested on simulated time.
#
#   at_line_test.sh <lumieno executable> <lumieno_x_close helper>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: at_line_test.sh <lumieno> <lumieno_x_close>}
close_window=${2:?usage: at_line_test.sh <lumieno> <lumieno_x_close>}
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_window" ] || fail "no close helper at $close_window"
need_display_tools

readonly SCENE_X=2 SCENE_Y=2 # the scene inside its sunken border
readonly FIRST=1E905A SECOND=C83232 THIRD=2850C8

# --- a game of the test's own beside a copy of the program -----------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config/lumieno"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#$FIRST" "PNG24:$game/img/back01" &&
    convert -size 600x400 "xc:#$SECOND" "PNG24:$game/img/back02" ||
    fail "could not make the background pictures"
# A scenario in code page 932 with CR LF: a background and three pages.
scenario() { printf '3,%s\r\n8,1,,one\r\n8,1,Ann,two\r\n8,1,,three\r\n' "$1"; }
scenario 1 >"$game/dat/p00"

# An editor's save: the new text goes to a file of its own beside the old one,
# which it then replaces.
save_as_editor() {
    local target=$1
    cat >"$target.new~"
    mv -f "$target.new~" "$target"
}

settings=$work/config/lumieno/lumieno.ini
printf '[setting]\nChapter_no=3\nChara_nm=Kai\nMessage_speed=2\n' >"$settings"
cp "$settings" "$work/settings.before"

start_xvfb 1024x768
note "display $DISPLAY"

# The visible window of the program whose title matches the given pattern (a
# plain title matches only itself).
window_titled() {
    local id
    for id in $(xdotool search --onlyvisible --class lumieno 2>/dev/null); do
        # shellcheck disable=SC2254 # the title is a pattern
        case "$(xdotool getwindowname "$id" 2>/dev/null)" in
        $1) echo "$id" && return 0 ;;
        esac
    done
    return 1
}
has_window_titled() { window_titled "$1" >/dev/null; }

shot=$work/shot.png
# The scene of the window shows the colour all over.
scene_is() {
    local window=$1 colour=$2 point x y seen
    screenshot "$shot" || return 1
    window_origin "$window"
    for point in 0,0 300,200 599,395; do
        x=$((origin_x + SCENE_X + ${point%,*}))
        y=$((origin_y + SCENE_Y + ${point#*,}))
        seen=$(pixel "$shot" $x $y)
        [ "$seen" = "$colour" ] || { last_seen="#$seen at scene point $point"; return 1; }
    done
}

app_log=$work/program.log
(cd / && run_on_display "$work/config" "$game/lumieno" --at dat/p00:3) >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the window at dat/p00:3" has_window_titled "ルミエノ — dat/p00:3"
window=$(window_titled "ルミエノ — dat/p00:3")
wait_for 10 "the background #$FIRST" scene_is "$window" $FIRST

note "a second window beside it, at p00:2"
second_log=$work/second.log
second_pid=""
after_test() { end_process "$second_pid"; }
(cd / && run_on_display "$work/config" "$game/lumieno" --at p00:2) >"$second_log" 2>&1 &
second_pid=$!
wait_for 20 "the second window at dat/p00:2" has_window_titled "ルミエノ — dat/p00:2"
"$close_window" "$(window_titled "ルミエノ — dat/p00:2")" || fail "could not close the second window"
wait_for 10 "the second program to end" bash -c "! kill -0 $second_pid 2>/dev/null"
status=0
wait "$second_pid" || status=$?
second_pid=""
[ "$status" -eq 0 ] || fail "the second window's program ended with status $status, not 0"
kill -0 "$app_pid" 2>/dev/null || fail "the first window went with the second"

# Seconds since the epoch, to the millisecond, for the time a reload takes.
now_ms() { date +%s%3N; }

note "the scenario saved with another background"
saved=$(now_ms)
scenario 2 | save_as_editor "$game/dat/p00"
wait_for 10 "the page again, on the background #$SECOND" scene_is "$window" $SECOND
note "shown again $(($(now_ms) - saved)) ms after the save (screenshots included)"
has_window_titled "ルミエノ — dat/p00:3" || fail "the title no longer names dat/p00:3"

note "the picture saved anew"
saved=$(now_ms)
convert -size 600x400 "xc:#$THIRD" "PNG24:-" | save_as_editor "$game/img/back02"
wait_for 10 "the page again, on the new picture #$THIRD" scene_is "$window" $THIRD
note "shown again $(($(now_ms) - saved)) ms after the save"

note "a broken save"
printf '3,x\r\n8,1,,one\r\n8,1,Ann,two\r\n8,1,,three\r\n' | save_as_editor "$game/dat/p00"
two_windows() { [ "$(window_count)" -eq 2 ]; }
wait_for 10 "the message box telling the error" two_windows
has_window_of_size $GAME_W $GAME_H || fail "the game window went with the error"
scenario 2 | save_as_editor "$game/dat/p00"
one_window() { [ "$(window_count)" -eq 1 ]; }
wait_for 10 "the message box to go with the mended save" one_window
wait_for 10 "the page back on #$THIRD" scene_is "$window" $THIRD
has_window_titled "ルミエノ — dat/p00:3" || fail "the title no longer names dat/p00:3"

note "dat/ deleted and made again, as a checkout does"
rm -rf "$game/dat"
wait_for 10 "the message box telling that the scenario is gone" two_windows
# A checkout takes its time: the notices of the deletion are long over when
# the folder comes back.
sleep 1
mkdir "$game/dat"
scenario 1 >"$game/dat/p00"
wait_for 10 "the box to go once dat/ is back" one_window
wait_for 10 "the page back on #$FIRST" scene_is "$window" $FIRST
note "a save after it"
scenario 2 | save_as_editor "$game/dat/p00"
wait_for 10 "the page again after the save, on #$THIRD" scene_is "$window" $THIRD

# Closes the window and waits for the program to end, with status 0.
close_and_expect_exit() {
    local window=$1 status=0
    app_may_exit=1
    "$close_window" "$window" || fail "could not ask the window to close"
    wait_for 10 "the program to end when its window closes" bash -c "! kill -0 $app_pid 2>/dev/null"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status, not 0"
}

note "close the window"
close_and_expect_exit "$window"

cmp -s "$settings" "$work/settings.before" || {
    diff -u "$work/settings.before" "$settings" >&2
    fail "the settings store was written"
}
[ "$(ls -A "$work/config/lumieno")" = "lumieno.ini" ] ||
    fail "the settings folder holds more than the store: $(ls -A "$work/config/lumieno")"

note "a chapter of a million lines before its page"
long=$work/long
mkdir -p "$long/dat" "$long/img" "$long/snd"
cp "$program" "$long/lumieno"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "8,1,,p\r\n"; printf "8,1,,end\r\n" }' \
    >"$long/dat/p00"
app_log=$work/long.log
app_may_exit=0
(cd / && run_on_display "$work/config" "$long/lumieno" --at dat/p00:1000001) >"$app_log" 2>&1 &
app_pid=$!
reading="ルミエノ — dat/p00:1000001*"
wait_for 20 "the window reading the million lines, or at their page" has_window_titled "$reading"
close_and_expect_exit "$(window_titled "$reading")"

echo "PASS: --at window, a second one beside it, reload on editor saves, error and fix, dat/ made again, store untouched, a long reading shown and closed"
