#!/usr/bin/env bash
# The controller module in the real program, on a virtual X display under a
# window manager, with the test switch's virtual pad driven through a named
# pipe: the module comes once the title is up, the pad's presses reach the
# program while the title has the focus, the pad is unplugged and plugged
# in again, and the program still ends on SIGTERM (SDL's signal handlers stay
# off). A reader's damaged controller line is told once; with no pad
# plugged in, or the controllers turned off, the module is never loaded.
#
#   controller_switch_test.sh <lumieno executable, the modules and game beside it>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: controller_switch_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
[ -f "$(dirname "$program")/lumieno_controller.so" ] || fail "no controller module beside $program"
need_display_tools
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit $SKIP; }

start_xvfb 1024x768
start_openbox
note "display $DISPLAY"

module_loaded() { grep -q lumieno_controller "/proc/$app_pid/maps"; }
# The program itself in the background (its pid the program's own, for its
# memory map), its output in $app_log: start <settings folder> [VARIABLE=value...].
start() {
    local config=$1
    shift
    app_log=$work/program.log
    (cd / && exec env "${DISPLAY_ENVIRONMENT[@]}" "$@" XDG_CONFIG_HOME="$config" "$program") \
        >"$app_log" 2>&1 &
    app_pid=$!
}
logged() { grep -qx -- "$1" "$app_log"; }

# --- the virtual pad, through the pipe --------------------------------------------
pad=$work/pad
mkfifo "$pad"
start "$work/config" LUMIENO_TEST_CONTROLLER="$pad"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
xdotool windowactivate --sync "$title" 2>/dev/null || true
wait_for 10 "the virtual pad to be found" logged "controller: connected 0 lumieno virtual pad"
module_loaded || fail "the pad was found, but the module is not in the program's memory"

exec 3>"$pad"
printf '%s\n' "tap a" "press -lefty" "release -lefty" "tap start" >&3
wait_for 10 "the pad's presses" logged "controller: 0 start up"
printf '%s\n' unplug plug "tap b" >&3
wait_for 10 "the pad plugged in again and pressed" logged "controller: 1 b up"
exec 3>&-
expected="controller: connected 0 lumieno virtual pad
controller: 0 a down
controller: 0 a up
controller: 0 lefty -32768
controller: 0 lefty 0
controller: 0 start down
controller: 0 start up
controller: disconnected 0
controller: connected 1 lumieno virtual pad
controller: 1 b down
controller: 1 b up"
got=$(grep '^controller:' "$app_log")
[ "$got" = "$expected" ] || fail "the pad's reports were:
$got"

app_may_exit=1
kill -TERM "$app_pid"
wait_for 5 "the program to end on SIGTERM" bash -c "! kill -0 $app_pid 2>/dev/null"
app_pid=""
app_may_exit=0
note "presses, hot-plug and SIGTERM: as expected"

# --- a damaged line of the reader's ------------------------------------------------
store=$work/damaged/lumieno/lumieno.ini
mkdir -p "$(dirname "$store")"
printf '[controller]\na=jump\nmapping1=not a mapping\n' >"$store"
start "$work/damaged"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
wait_for 10 "the message about the controller lines" test "$(window_count)" -eq 2
box=$(xdotool search --onlyvisible --class lumieno | while read -r id; do
    [ "$id" = "$(window_of_size $TITLE_W $TITLE_H)" ] || echo "$id"
done | head -n1)
# A box takes no press within 0.4 s of showing (it may have come up under a
# press meant for the page), and on a loaded machine the focus may reach it
# late: as a reader would, Return again until it closes.
box_closed() { [ "$(window_count)" -eq 1 ]; }
for _ in 1 2 3 4 5; do
    box_closed && break
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    for _ in $(seq 20); do box_closed && break; sleep 0.1; done
done
box_closed || fail "the message did not close on Return"
sleep 1
[ "$(window_count)" -eq 1 ] || fail "a second message came after the first"
end_program "$(window_of_size $TITLE_W $TITLE_H)" "the program with damaged lines"

# --- no pad plugged in --------------------------------------------------------------
# (Where the machine has a joystick, it may be a pad: then this part is left out.)
if ! grep -qs 'Handlers=.*js' /proc/bus/input/devices; then
    start "$work/nopad"
    wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
    sleep 1
    ! module_loaded || fail "the controller module was loaded with no pad plugged in"
    end_program "$(window_of_size $TITLE_W $TITLE_H)" "the program without a pad"
fi

# --- the controllers turned off -----------------------------------------------------
store=$work/off/lumieno/lumieno.ini
mkdir -p "$(dirname "$store")"
printf '[controller]\nenabled=0\n' >"$store"
start "$work/off"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
sleep 1
! module_loaded || fail "the controller module was loaded with enabled=0"
end_program "$(window_of_size $TITLE_W $TITLE_H)" "the program without controllers"

echo "PASS: the controller module comes after the title, its pad reaches the program, and ends with it"
