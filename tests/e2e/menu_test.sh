#!/usr/bin/env bash
# The reader's menu on the real program, under a window manager (openbox) on
# a private Xvfb of a handheld's 1280 x 800, driven by xdotool: a right click
# on the scene opens the menu over a waiting page, its バックログ opens the
# backlog, Escape closes the backlog and, opened again, the menu; the page
# still waits. Then full screen (F11, the content 800 pixels high): a right
# click where the scene is seen opens the menu over the content at that
# factor, Escape closes it and the window stays full screen. Screenshots of
# the menu at 1x and in full screen stay in $LUMIENO_E2E_SHOTS when it is set.
#
#   menu_test.sh <lumieno executable>
#
# Exits 77 (skipped) when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: menu_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_display_tools
need_window_manager_tools

readonly SCREEN_W=1280 SCREEN_H=800
readonly SCENE_X=2 SCENE_Y=2
readonly BACK_COLOUR=1E905A WHITE=FFFFFF
# The menu over the game window's 605 x 521 pixels (src/screens/widgets/
# menu_view.cpp): a panel 576 wide, 14 from the left, of nine rows here,
# 366 high and centred; its entries 84 x 28 from x 132, a row every 34
# pixels from y 129. A point inside the panel's light top, and the backlog's
# entry (the first of the first row).
readonly PANEL_X=20 PANEL_Y=100 PANEL_COLOUR=FFFAEE
readonly BACKLOG_X=$((132 + 42)) BACKLOG_Y=$((129 + 14))
# The scene above the panel, dimmed by the menu's backdrop.
readonly DIM_X=300 DIM_Y=40

# --- a game of the test's own -----------------------------------------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#$BACK_COLOUR" "PNG24:$game/img/back01" ||
    fail "could not make the background picture"
printf '3,1\r\n8,1,Ann,Hello there\r\n8,2,Ben,Second page\r\n8,1,,Third page\r\n' >"$game/dat/p00"
shots=${LUMIENO_E2E_SHOTS:-$work/shots}
mkdir -p "$shots"

# --- the display, its window manager and the program --------------------------------
start_xvfb ${SCREEN_W}x${SCREEN_H}
note "display $DISPLAY"
start_openbox
start_program "$work/config" "$game/lumieno"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
click_in "$(window_of_size $TITLE_W $TITLE_H)" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
xdotool windowfocus --sync "$game_window" 2>/dev/null || true

shot=$work/shot.png
# near <x> <y> <colour> [tolerance]: the screen shows about that colour there.
near() {
    local seen tolerance=${4:-8} i d
    seen=$(pixel "$shot" "$1" "$2")
    last_seen="#$seen at $1,$2, not about #$3"
    [ ${#seen} -eq 6 ] || return 1
    for i in 0 2 4; do
        d=$((16#${seen:i:2} - 16#${3:i:2}))
        [ $d -le "$tolerance" ] && [ $d -ge $((-tolerance)) ] || return 1
    done
}
# The colour of the backdrop over the background: black at 110 / 255.
dimmed=$(for i in 0 2 4; do printf '%02X' $((16#${BACK_COLOUR:i:2} * 145 / 255)); done)

# windowed_shows <x> <y> <colour>: a point of the game window, as seen.
windowed_shows() {
    screenshot "$shot" || return 1
    window_origin "$game_window"
    near $((origin_x + $1)) $((origin_y + $2)) "$3"
}
page_waits() { next_marker_shown "$game_window"; }
wait_for 10 "the first page to wait" page_waits
wait_for 10 "the scene" windowed_shows $((SCENE_X + 300)) $((SCENE_Y + 200)) $BACK_COLOUR

# --- 1x: a right click, the backlog from the menu, Escape ----------------------------
note "a right click on the scene"
window_origin "$game_window"
xdotool mousemove --sync $((origin_x + SCENE_X + 300)) $((origin_y + SCENE_Y + 200)) click 3
wait_for 10 "the menu's panel" windowed_shows $PANEL_X $PANEL_Y $PANEL_COLOUR
windowed_shows $DIM_X $DIM_Y "$dimmed" || fail "the scene is not dimmed behind the menu: $last_seen"
cp "$shot" "$shots/menu-1x.png"

note "バックログ in the menu"
click_in "$game_window" $BACKLOG_X $BACKLOG_Y
wait_for 10 "the backlog over the scene" windowed_shows $((SCENE_X + 300)) $((SCENE_Y + 200)) $WHITE
xdotool key --clearmodifiers Escape
wait_for 10 "the scene after Escape" windowed_shows $((SCENE_X + 300)) $((SCENE_Y + 200)) $BACK_COLOUR

note "the menu again, and Escape"
window_origin "$game_window"
xdotool mousemove --sync $((origin_x + SCENE_X + 300)) $((origin_y + SCENE_Y + 200)) click 3
wait_for 10 "the menu's panel" windowed_shows $PANEL_X $PANEL_Y $PANEL_COLOUR
xdotool key --clearmodifiers Escape
wait_for 10 "the scene after Escape" windowed_shows $((SCENE_X + 300)) $((SCENE_Y + 200)) $BACK_COLOUR
page_waits || fail "the page no longer waits after the menu"

# --- full screen, 800 pixels high -------------------------------------------------------
note "F11"
xdotool key --clearmodifiers F11
wait_for 10 "a full-screen window" has_window_of_size $SCREEN_W $SCREEN_H
game_window=$(window_of_size $SCREEN_W $SCREEN_H)
# The content at 800 / 521, 929 pixels wide, centred.
readonly CONTENT_H=800 CONTENT_X=$(((SCREEN_W - 929) / 2))
seen_at() { echo $(($1 * CONTENT_H / GAME_H)); }
full_shows() {
    screenshot "$shot" || return 1
    near $((CONTENT_X + $(seen_at "$1"))) "$(seen_at "$2")" "$3" "${4:-8}"
}
wait_for 10 "the scene full screen" full_shows $((SCENE_X + 300)) $((SCENE_Y + 200)) $BACK_COLOUR

note "a right click where the scene is seen"
xdotool mousemove --sync $((CONTENT_X + $(seen_at $((SCENE_X + 300))))) \
    "$(seen_at $((SCENE_Y + 200)))" click 3
wait_for 10 "the menu's panel full screen" full_shows $PANEL_X $PANEL_Y $PANEL_COLOUR
full_shows $DIM_X $DIM_Y "$dimmed" || fail "the scene is not dimmed behind the menu: $last_seen"
near 0 400 000000 0 && near $((SCREEN_W - 1)) 400 000000 0 ||
    fail "the menu reaches past the content: $last_seen"
cp "$shot" "$shots/menu-full-screen-1280x800.png"

note "Escape closes the menu, and the window stays full screen"
xdotool key --clearmodifiers Escape
wait_for 10 "the scene after Escape" full_shows $((SCENE_X + 300)) $((SCENE_Y + 200)) $BACK_COLOUR
sleep 0.3
has_window_of_size $SCREEN_W $SCREEN_H || fail "Escape left full screen with the menu open"

echo "PASS: a right click opens the menu, the backlog from it, Escape closes it, at 1x and full screen at ${SCREEN_W}x${SCREEN_H}"
