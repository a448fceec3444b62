#!/usr/bin/env bash
# A name typed in kana through an input method into the name dialog, as a
# player with ibus and anthy types one: k a i composes かい in the field,
# Enter takes it in, Enter again gives the name, and the store holds
# Chara_nm=かい. On a private Xvfb under openbox (Qt's xcb platform), then
# natively on a private weston nested on Xvfb, so that the keys go through
# the compositor to Qt's Wayland platform.
#
#   input_method_test.sh <lumieno executable>
#
# LUMIENO_E2E_SHOTS=<folder> keeps its screenshots there. Exits 77 (skipped)
# when ibus, ibus-anthy, Xvfb, xdotool, openbox, weston or Qt's Wayland
# platform is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=wayland_session.sh
source "$here/wayland_session.sh"
# shellcheck source=input_method_session.sh
source "$here/input_method_session.sh"

program=${1:?usage: input_method_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_display_tools
need_window_manager_tools
need_wayland_tools
need_input_method_tools
after_test() {
    weston_cleanup
    end_input_method
    [ ! -f "${shot:-}" ] || keep "$shot" input-method-last.png
}

readonly NAME_W=419 NAME_H=49
# かい, what k a i compose in hiragana.
readonly KANA=$'\xe3\x81\x8b\xe3\x81\x84'
make_game "$program" "3,0\r\n8,1,,Page 1.\r\nC,\r\n8,1,,Page 2.\r\n"
config=$work/config
store=$config/lumieno/lumieno.ini
mkdir -p "$config/lumieno"
stored_name() { sed -n 's/^Chara_nm=//p' "$store" 2>/dev/null | tr -d '\r'; }
name_stored() {
    last_seen="Chara_nm=$(stored_name)"
    [ "$(stored_name)" = "$KANA" ]
}
shot=$work/shot.png
shows_box() { wayland_shot "$shot" && box_is "$shot" "$1" "$2"; }

# The name typed into the dialog that has the focus, past its guard against
# a press meant for the page before: type_name <screenshot command> <kept as>.
type_name() {
    sleep 0.5
    xdotool key ctrl+a
    xdotool key k a i
    # What the field shows while anthy composes, for the eye.
    sleep 1
    "$1" "$shot" && keep "$shot" "$2"
    xdotool key Return
    sleep 0.5
    xdotool key Return
    wait_for 10 "Chara_nm=$KANA in the store" name_stored
}

note "Xvfb with openbox"
start_xvfb 1024x768
start_openbox
start_input_method "$config"
start_game_program
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
wait_for 10 "the first page to wait" next_marker_shown "$game_window"
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key Return
wait_for 10 "the name dialog" has_window_of_size $NAME_W $NAME_H
xdotool windowfocus --sync "$(window_of_size $NAME_W $NAME_H)" 2>/dev/null || true
type_name screenshot input-method-x11.png
app_may_exit=1
end_process "$app_pid"
app_pid=""
app_may_exit=0
end_input_method
end_process "$wm_pid"
wm_pid=""
end_process "$xvfb_pid"
xvfb_pid=""

note "weston nested on Xvfb"
# A fresh store: no question whether to go on.
rm -rf "$config/lumieno"
mkdir -p "$config/lumieno"
start_xvfb 1280x800
start_weston nested 1280x800 1
park_pointer
start_input_method "$config" -u DISPLAY WAYLAND_DISPLAY="$WAYLAND_DISPLAY"
start_wayland_program "$config" "$game/lumieno"
wait_for 20 "the title" shows_box $TITLE_W $TITLE_H
nested_click $((box_x + NEW_X)) $((box_y + NEW_Y))
park_pointer
wait_for 20 "the first page to wait" marker_shown
nested_key Return
toplevels() { grep -c 'get_toplevel(new id xdg_toplevel' "$protocol_log"; }
dialog_made() { [ "$(toplevels)" -ge 3 ]; }
wait_for 10 "the name dialog" dialog_made
type_name wayland_shot input-method-wayland.png

echo "PASS: かい composed through ibus and anthy in the name dialog and stored, on X11 and on Wayland"
