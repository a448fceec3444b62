#!/usr/bin/env bash
# A reader with a game controller only, on the real program under a window
# manager, the test switch's virtual pad driven through its named pipe and
# no key pressed: the d-pad and A on the title screen start a new game, A
# reads the demo prologue page by page to the name dialog, the board of kana
# over the dialog makes 「みなと」, the name stands on the next page and is
# stored, A reads on to the settings dialog at the end of the prologue, and
# B closes it as OK does; Start opens the reader's menu over the page, B
# closes it, and Start opens and closes it again.
#
#   controller_reading_test.sh <lumieno executable, the modules and the demo game beside it>
#
# With LUMIENO_E2E_SHOTS set to a folder, the screenshots are kept there.
# Exits 77 (skipped) when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: controller_reading_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
[ -f "$(dirname "$program")/lumieno_controller.so" ] || fail "no controller module beside $program"
[ -f "$(dirname "$program")/dat/p00" ] || fail "no demo game beside $program"
need_display_tools
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit $SKIP; }

# The name dialog with the board of kana over its row (KanaBoardView's size
# over the dialog's 419 x 49).
readonly BOARD_W=454 BOARD_H=282
readonly DIALOG_W=$BOARD_W DIALOG_H=$((BOARD_H + 49))

start_xvfb 1024x768
start_openbox
note "display $DISPLAY"

config=$work/config
settings=$config/lumieno/lumieno.ini
setting() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }
pad=$work/pad
mkfifo "$pad"
app_log=$work/program.log
(cd / && exec env "${DISPLAY_ENVIRONMENT[@]}" LUMIENO_TEST_CONTROLLER="$pad" \
    XDG_CONFIG_HOME="$config" "$program") >"$app_log" 2>&1 &
app_pid=$!

logged() { grep -qx -- "$1" "$app_log"; }
shots=${LUMIENO_E2E_SHOTS:-}
shot() {
    screenshot "$work/$1.png" || fail "could not take the screenshot $1"
    [ -z "$shots" ] || { mkdir -p "$shots" && cp "$work/$1.png" "$shots/$1.png"; }
}

wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
wait_for 10 "the virtual pad" logged "controller: connected 0 lumieno virtual pad"
exec 3>"$pad"
# press: one input at a time, as a reader's thumb goes.
press() {
    local input
    for input in "$@"; do
        echo "tap $input" >&3
        sleep 0.15
    done
}

note "the title: down to はじめから, A"
press dpdown a
wait_for 10 "the game window after A on はじめから" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)

note "A through the prologue to the name dialog"
reads_to_the_dialog() {
    has_window_of_size $DIALOG_W $DIALOG_H && return 0
    press a
    return 1
}
wait_for 120 "the name dialog with the board of kana" reads_to_the_dialog
dialog=$(window_of_size $DIALOG_W $DIALOG_H)
window_origin "$dialog"
dialog_x=$origin_x dialog_y=$origin_y
window_origin "$game_window"
# Over the game window, the board over the scene, the row over the text box
# where it always stands (the unit tests hold it to the pixel).
[ "$dialog_x" -gt "$origin_x" ] && [ "$dialog_y" -gt "$origin_y" ] &&
    [ $((dialog_x + DIALOG_W)) -lt $((origin_x + GAME_W)) ] &&
    [ $((dialog_y + DIALOG_H)) -lt $((origin_y + GAME_H)) ] ||
    fail "the name dialog at $dialog_x,$dialog_y is not over the game window at $origin_x,$origin_y"
# A reader reads the dialog first (its first 0.4 s take no A).
sleep 0.6
shot name-dialog-board

note "みなと on the board"
# From あ: to み, な and と, A on each, then Start to 決定.
press dpright dpright dpright dpright dpright dpright dpdown a
press dpleft dpleft dpleft dpleft dpleft dpleft dpdown dpdown dpdown a
sleep 0.3
shot name-dialog-minato-half
press dpup dpright dpright dpright dpright a start
sleep 0.3
shot name-dialog-minato
press a
wait_for 10 "the name dialog to close" lacks_window_of_size $DIALOG_W $DIALOG_H
wait_for 10 "the name to be stored" test "$(setting Chara_nm)" = "みなと"

note "A on to the end of the prologue"
reads_to_the_settings() {
    [ "$(window_count)" -ge 3 ] && return 0
    press a
    return 1
}
wait_for 120 "the settings dialog at the end of the prologue" reads_to_the_settings
sleep 0.6
shot settings-after-prologue
press b
wait_for 10 "the settings dialog to close after B" test "$(window_count)" -eq 2
has_window_of_size $GAME_W $GAME_H || fail "the game window is gone after the settings dialog"
[ "$(setting Chapter_no)" = 1 ] || fail "the progress is '$(setting Chapter_no)' after the prologue, not 1"
[ "$(setting Chara_nm)" = "みなと" ] || fail "the name is '$(setting Chara_nm)' after the prologue"

note "Start: the reader's menu; B closes it, and Start again opens and closes it"
# menu_shown: a point of the light top of the menu's panel over the game
# window (src/screens/widgets/menu_view.cpp) shows about its colour.
readonly PANEL_X=20 PANEL_Y=100 PANEL_COLOUR=FFFAEE
menu_shown() {
    local seen i d
    screenshot "$work/now.png" || return 1
    window_origin "$game_window"
    seen=$(pixel "$work/now.png" $((origin_x + PANEL_X)) $((origin_y + PANEL_Y)))
    [ ${#seen} -eq 6 ] || return 1
    for i in 0 2 4; do
        d=$((16#${seen:i:2} - 16#${PANEL_COLOUR:i:2}))
        [ $d -le 8 ] && [ $d -ge -8 ] || return 1
    done
}
menu_gone() { ! menu_shown; }
press start
wait_for 10 "the reader's menu after Start" menu_shown
shot reader-menu
press dpdown dpright b
wait_for 10 "the menu to close after B" menu_gone
press start
wait_for 10 "the reader's menu after Start again" menu_shown
press start
wait_for 10 "the menu to close after Start" menu_gone
exec 3>&-

# The program's own log of its pad: every press came from the pipe; no key
# was pressed on the display.
grep -q '^controller: 0 start up$' "$app_log" || fail "the pad's last press is not in the log"
app_may_exit=1
kill -TERM "$app_pid"
wait_for 5 "the program to end on SIGTERM" bash -c "! kill -0 $app_pid 2>/dev/null"
app_pid=""
echo "PASS: the prologue read, the name made on the board, the settings and the menu closed with a controller alone"
