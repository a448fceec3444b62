#!/usr/bin/env bash
# Plays a small game of its own with the real program on a virtual X display,
# the way a player does: new game on the title screen, the scene's pixels, Enter
# on a waiting page, a name typed into the name dialog, the game window closed
# by its close box, the end button. Checks the exit status, the settings file
# and that the program folder is left as it was.
#
#   real_window_test.sh <lumieno executable> <lumieno_x_close helper>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: real_window_test.sh <lumieno> <lumieno_x_close>}
close_window=${2:?usage: real_window_test.sh <lumieno> <lumieno_x_close>}
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_window" ] || fail "no close helper at $close_window"
need_display_tools

# Layout of the windows, in pixels, beside those of x_session.sh.
readonly SCENE_X=2 SCENE_Y=2                                   # the scene inside its sunken border
readonly NAME_W=419 NAME_H=49
readonly BACK_COLOUR=1E905A
readonly NAME=Kai

# --- a game of the test's own beside a copy of the program ---------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#$BACK_COLOUR" "PNG24:$game/img/back01" ||
    fail "could not make the background picture"
# The prologue, in code page 932 with CR LF: a background, a waiting page, the
# name entry, and a page that greets the lead character by name ("＠" is 81 97).
printf '3,1\r\n8,2,Ann,Hello\r\nC,\r\n8,2,\x81\x97,Nice to meet you.\r\n' >"$game/dat/p00"

folder_listing() { (cd "$game" && find . -printf '%p %s %T@\n' | sort); }
folder_listing >"$work/folder.before"

settings=$work/config/lumieno/lumieno.ini
setting() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }

# --- the program ------------------------------------------------------------------
start_xvfb 1024x768
note "display $DISPLAY"
start_program "$work/config" "$game/lumieno"

wait_for 20 "the title screen (a ${TITLE_W}x${TITLE_H} window)" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
window_origin "$title"
note "title screen at $origin_x,$origin_y"
centre_x=$(((1024 - TITLE_W) / 2))
centre_y=$(((768 - TITLE_H) / 2))
if [ $((origin_x - centre_x)) -gt 1 ] || [ $((centre_x - origin_x)) -gt 1 ] ||
    [ $((origin_y - centre_y)) -gt 1 ] || [ $((centre_y - origin_y)) -gt 1 ]; then
    fail "the title screen is at $origin_x,$origin_y, not centred ($centre_x,$centre_y)"
fi

note "new game"
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window (${GAME_W}x${GAME_H}) after a click on new game" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)

# The scene: the background fills it from its top-left pixel to its last
# visible one.
shot=$work/shot.png
scene_shows_background() {
    screenshot "$shot" || return 1
    window_origin "$game_window"
    local point x y colour
    for point in 0,0 100,100 300,200 500,300 599,395; do
        x=$((origin_x + SCENE_X + ${point%,*}))
        y=$((origin_y + SCENE_Y + ${point#*,}))
        colour=$(pixel "$shot" $x $y)
        [ "$colour" = "$BACK_COLOUR" ] || { last_seen="#$colour at scene point $point"; return 1; }
    done
}
wait_for 10 "the background #$BACK_COLOUR all over the scene" scene_shows_background

# A page is waiting when its next-marker is on the screen.
page_waits() { next_marker_shown "$game_window"; }
wait_for 10 "the first page to wait (next-marker shown)" page_waits

note "Enter"
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for 10 "the name dialog (${NAME_W}x${NAME_H}) after Enter" has_window_of_size $NAME_W $NAME_H
name_dialog=$(window_of_size $NAME_W $NAME_H)
window_origin "$name_dialog"
dialog_x=$origin_x
dialog_y=$origin_y
window_origin "$game_window"
# It stands over the lower part of the game window: 1600 twips across, 6500 down.
[ $((dialog_x - origin_x)) -eq 107 ] && [ $((dialog_y - origin_y)) -eq 433 ] ||
    fail "the name dialog is at $dialog_x,$dialog_y, not 107,433 from the game window at $origin_x,$origin_y"

note "name $NAME"
xdotool windowfocus --sync "$name_dialog" 2>/dev/null || true
# The dialog takes no Enter in its first 400 ms (one meant for the page
# before); a player reads the prompt first.
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$NAME"
xdotool key --clearmodifiers Return
wait_for 10 "the name dialog to close after Enter" lacks_window_of_size $NAME_W $NAME_H

# The next page waits for the player; nothing else may move the story on.
page_waits_or_story_moved() { page_waits || [ "$(window_count)" -gt 2 ]; }
wait_for 10 "the page after the name entry to wait" page_waits_or_story_moved
sleep 0.5
if [ "$(window_count)" -gt 2 ] || ! page_waits; then
    fail "after the name entry the story moved on by itself past a waiting page" \
        "(the prologue ended and the settings dialog opened: one Enter was taken twice?)"
fi
[ "$(setting Chara_nm)" = "$NAME" ] ||
    fail "the settings store holds Chara_nm='$(setting Chara_nm)' after the name entry, not '$NAME'"

note "close the game window"
"$close_window" "$game_window" || fail "could not ask the game window to close"
wait_for 10 "the game window to close" lacks_window_of_size $GAME_W $GAME_H
has_window_of_size $TITLE_W $TITLE_H || fail "the title screen is gone after the game window closed"

note "end"
end_program "$title" "the program"

# --- what it left behind ---------------------------------------------------------
[ -f "$settings" ] || fail "no settings file at $settings"
[ "$(setting Chara_nm)" = "$NAME" ] || fail "Chara_nm is '$(setting Chara_nm)' at the end, not '$NAME'"
grep -q '^Chapter_no=' "$settings" &&
    fail "Chapter_no was written ($(setting Chapter_no)) though no chapter ended"
folder_listing >"$work/folder.after"
diff -u "$work/folder.before" "$work/folder.after" >&2 ||
    fail "the program wrote into its program folder"

echo "PASS: new game, scene, Enter, name entry, close box and end button on the real program"
