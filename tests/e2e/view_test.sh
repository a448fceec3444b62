#!/usr/bin/env bash
# The window scale and full screen on the real program, under a window
# manager (openbox) on a private Xvfb, driven by xdotool. Two players:
#
# - whole (1920 x 1080, [view] Whole_scale=1 in the store): Ctrl and +
#   doubles every window, F11 fills the screen with the game window's content
#   at scale 2 centred on black;
# - fit (1280 x 800, a handheld's screen): Ctrl and + gives every window the
#   scale 1.25 and no more (1.5 would not fit), F11 fills the screen's height
#   with the content, 800 pixels high and centred between black.
#
# Both: a click on the next-marker where it is seen moves the page on,
# Escape gives the window back, and the scale is remembered at the next
# start. Screenshots of each step stay in $LUMIENO_E2E_SHOTS when it is set.
#
#   view_test.sh <lumieno executable> [whole|fit]
#
# Exits 77 (skipped) when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: view_test.sh <lumieno> [whole|fit]}
mode=${2:-whole}
[ -x "$program" ] || fail "no program at $program"
case $mode in whole | fit) ;; *) fail "no such player: $mode" ;; esac
need_window_manager_tools

if [ "$mode" = whole ]; then
    readonly SCREEN_W=1920 SCREEN_H=1080
else
    readonly SCREEN_W=1280 SCREEN_H=800
fi
# The title, game window and next-marker layout comes from x_session.sh.
readonly SCENE_X=2 SCENE_Y=2
readonly BACK1=1E905A BACK2=903A1E

# --- a game of the test's own -----------------------------------------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#$BACK1" "PNG24:$game/img/back01" || fail "could not make back01"
convert -size 600x400 "xc:#$BACK2" "PNG24:$game/img/back02" || fail "could not make back02"
# Two waiting pages, each on a background of its own.
printf '3,1\r\n8,2,Ann,Hello\r\n3,2\r\n8,2,Ann,Again\r\n8,2,Ann,End\r\n' >"$game/dat/p00"
settings=$work/config/lumieno/lumieno.ini
shots=${LUMIENO_E2E_SHOTS:-$work/shots}
mkdir -p "$shots"
if [ "$mode" = whole ]; then
    mkdir -p "$(dirname "$settings")"
    printf '[view]\nWhole_scale=1\n' >"$settings"
fi

# --- the display, its window manager and the program --------------------------------
start_xvfb ${SCREEN_W}x${SCREEN_H}
note "display $DISPLAY"
start_openbox

app_log=$work/program.log
start_program() {
    (cd / && run_on_display "$work/config" "$game/lumieno") >>"$app_log" 2>&1 &
    app_pid=$!
}
start_program
wait_for 20 "the title screen (${TITLE_W}x${TITLE_H})" has_window_of_size $TITLE_W $TITLE_H
click_in "$(window_of_size $TITLE_W $TITLE_H)" $NEW_X $NEW_Y
wait_for 10 "the game window (${GAME_W}x${GAME_H})" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)

shot=$work/shot.png
# colour_at <x> <y> <colour>: the screen shows the colour at the point.
colour_at() {
    local seen
    seen=$(pixel "$shot" "$1" "$2")
    [ "$seen" = "$3" ] || { last_seen="#$seen at $1,$2, not #$3"; return 1; }
}
# The next-marker shows in the box of the given size at the given place.
marker_in() {
    convert "$shot" -crop "${3}x${4}+$1+$2" +repage -format %c histogram:info: 2>/dev/null |
        grep -qi "#$NEXT_COLOUR"
}
windowed_page_waits() {
    screenshot "$shot" || return 1
    window_origin "$game_window"
    marker_in $((origin_x + NEXT_X)) $((origin_y + NEXT_Y)) $NEXT_W $NEXT_H &&
        colour_at $((origin_x + SCENE_X + 300)) $((origin_y + SCENE_Y + 200)) "$1"
}
wait_for 10 "the first page to wait" windowed_page_waits $BACK1
xdotool windowfocus --sync "$game_window" 2>/dev/null || true

if [ "$mode" = whole ]; then
# --- Ctrl and +: every window twice its size --------------------------------------
note "Ctrl and +"
xdotool key --clearmodifiers ctrl+plus
wait_for 10 "a game window of 1210x1042 after Ctrl and +" has_window_of_size 1210 1042
game_window=$(window_of_size 1210 1042)
wait_for 10 "the title screen at 600x600" has_window_of_size 600 600
scaled_scene_shows() {
    screenshot "$shot" || return 1
    window_origin "$game_window"
    local point
    for point in 0,0 300,200 599,395; do
        colour_at $((origin_x + 2 * (SCENE_X + ${point%,*}))) \
            $((origin_y + 2 * (SCENE_Y + ${point#*,}))) $BACK1 || return 1
    done
    marker_in $((origin_x + 2 * NEXT_X)) $((origin_y + 2 * NEXT_Y)) $((2 * NEXT_W)) $((2 * NEXT_H))
}
wait_for 10 "the scene and the marker at scale 2" scaled_scene_shows
cp "$shot" "$shots/scale2.png"
grep -q '^Scale=2$' "$settings" || fail "the store does not hold Scale=2: $(cat "$settings")"

note "Ctrl and -"
xdotool key --clearmodifiers ctrl+minus
wait_for 10 "the game window back at ${GAME_W}x${GAME_H}" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)

# --- F11: full screen at scale 2 ----------------------------------------------------
note "F11"
xdotool key --clearmodifiers F11
wait_for 10 "a full-screen window" has_window_of_size $SCREEN_W $SCREEN_H
game_window=$(window_of_size $SCREEN_W $SCREEN_H)
# The content, 1210 x 1042, centred to the pixel that scale 2 allows.
readonly CONTENT_X=$(((SCREEN_W - 2 * GAME_W) / 2 / 2 * 2)) CONTENT_Y=$(((SCREEN_H - 2 * GAME_H) / 2 / 2 * 2))
full_screen_shows() {
    screenshot "$shot" || return 1
    local point
    # Black around the content.
    for point in 0,0 $((CONTENT_X - 1)),540 $((CONTENT_X + 2 * GAME_W)),540 960,$((CONTENT_Y - 1)) \
        960,$((CONTENT_Y + 2 * GAME_H)) $((SCREEN_W - 1)),$((SCREEN_H - 1)); do
        colour_at "${point%,*}" "${point#*,}" 000000 || return 1
    done
    for point in 0,0 300,200 599,395; do
        colour_at $((CONTENT_X + 2 * (SCENE_X + ${point%,*}))) \
            $((CONTENT_Y + 2 * (SCENE_Y + ${point#*,}))) "$1" || return 1
    done
    marker_in $((CONTENT_X + 2 * NEXT_X)) $((CONTENT_Y + 2 * NEXT_Y)) $((2 * NEXT_W)) $((2 * NEXT_H))
}
wait_for 10 "the content at scale 2 centred on black" full_screen_shows $BACK1
cp "$shot" "$shots/full-screen.png"
grep -q '^Full_screen=1$' "$settings" || fail "the store does not hold Full_screen=1"

note "a click on the marker where it is seen"
xdotool mousemove --sync $((CONTENT_X + 2 * (NEXT_X + NEXT_W / 2))) \
    $((CONTENT_Y + 2 * (NEXT_Y + NEXT_H / 2))) click 1
wait_for 10 "the next page (its background) after the click" full_screen_shows $BACK2
cp "$shot" "$shots/full-screen-next.png"

else
# --- Ctrl and +: every window at 1.25, and no more on this screen ------------------
note "Ctrl and +"
readonly SCALED_W=756 SCALED_H=651 # 605 x 521 at 1.25
xdotool key --clearmodifiers ctrl+plus
wait_for 10 "a game window of ${SCALED_W}x${SCALED_H} after Ctrl and +" \
    has_window_of_size $SCALED_W $SCALED_H
game_window=$(window_of_size $SCALED_W $SCALED_H)
wait_for 10 "the title screen at 375x375" has_window_of_size 375 375
grep -q '^Scale=1.25$' "$settings" || fail "the store does not hold Scale=1.25: $(cat "$settings")"
screenshot "$shot" && cp "$shot" "$shots/scale1.25.png"
note "Ctrl and + once more: 908 x 782 and the frame would not fit 800 pixels"
xdotool key --clearmodifiers ctrl+plus
sleep 0.5
has_window_of_size $SCALED_W $SCALED_H || fail "the game window left ${SCALED_W}x${SCALED_H}"
grep -q '^Scale=1.25$' "$settings" || fail "the store does not hold Scale=1.25: $(cat "$settings")"

# --- F11: full screen, 800 pixels high ------------------------------------------------
note "F11"
xdotool key --clearmodifiers F11
wait_for 10 "a full-screen window" has_window_of_size $SCREEN_W $SCREEN_H
game_window=$(window_of_size $SCREEN_W $SCREEN_H)
# The content at 800 / 521: 929 x 800, centred to a pixel or so.
readonly CONTENT_W=929 CONTENT_H=800
readonly CONTENT_X=$(((SCREEN_W - CONTENT_W) / 2))
# scaled <content pixels>: where they are seen, from the content's corner.
scaled() { echo $(($1 * CONTENT_H / GAME_H)); }
# The part of the screen that is not black, as WxH+X+Y.
content_box() {
    convert "$shot" -fill white +opaque black -trim \
        -format '%wx%h%O' info: 2>/dev/null
}
fit_shows() {
    screenshot "$shot" || return 1
    local box
    box=$(content_box) || return 1
    last_seen="the content at $box"
    local w=${box%%x*} rest=${box#*x}
    local h=${rest%%+*} x=${rest#*+}
    x=${x%%+*}
    local y=${rest##*+}
    [ "$h" -eq $CONTENT_H ] && [ "$y" -eq 0 ] || return 1
    [ $((w - CONTENT_W)) -ge -1 ] && [ $((w - CONTENT_W)) -le 1 ] || return 1
    [ $((x - CONTENT_X)) -ge -2 ] && [ $((x - CONTENT_X)) -le 2 ] || return 1
    colour_at 0 400 000000 && colour_at $((SCREEN_W - 2)) 400 000000 || return 1
    colour_at $((x + $(scaled $((SCENE_X + 300))))) $(scaled $((SCENE_Y + 200))) "$1" || return 1
    marker_in $((x + $(scaled $NEXT_X))) $(scaled $NEXT_Y) $(scaled $((NEXT_W + 1))) \
        $(scaled $((NEXT_H + 1)))
}
wait_for 10 "the content 800 pixels high, centred on black" fit_shows $BACK1
cp "$shot" "$shots/full-screen.png"
grep -q '^Full_screen=1$' "$settings" || fail "the store does not hold Full_screen=1"

note "a click on the marker where it is seen"
xdotool mousemove --sync $((CONTENT_X + $(scaled $((NEXT_X + NEXT_W / 2))))) \
    $(scaled $((NEXT_Y + NEXT_H / 2))) click 1
wait_for 10 "the next page (its background) after the click" fit_shows $BACK2
cp "$shot" "$shots/full-screen-next.png"

fi

# --- Escape, and the view remembered at the next start ------------------------------
# The window comes back at the scale chosen before full screen.
if [ "$mode" = whole ]; then
    back_w=$GAME_W back_h=$GAME_H
    up_w=1210 up_h=1042 title_w=600
else
    back_w=$SCALED_W back_h=$SCALED_H
    up_w=$SCALED_W up_h=$SCALED_H title_w=375
fi
note "Escape"
xdotool key --clearmodifiers Escape
wait_for 10 "the game window back at ${back_w}x${back_h}" has_window_of_size $back_w $back_h
grep -q '^Full_screen=0$' "$settings" || fail "the store does not hold Full_screen=0"
grep -q '^\[setting\]' "$settings" && sed -n '/^\[setting\]/,/^\[/p' "$settings" | grep -q '^Scale\|^Full' &&
    fail "the view keys went into the game's section"

if [ "$mode" = whole ]; then
    note "Ctrl and +, then a new start"
    game_window=$(window_of_size $GAME_W $GAME_H)
    xdotool windowfocus --sync "$game_window" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+plus
    wait_for 10 "a game window of ${up_w}x${up_h}" has_window_of_size $up_w $up_h
else
    note "a new start"
fi
end_process "$app_pid"
app_pid=""
start_program
wait_for 20 "the title screen at ${title_w}x${title_w} after a new start" \
    has_window_of_size $title_w $title_w

if [ "$mode" = whole ]; then
    echo "PASS: Ctrl and +, Ctrl and -, F11 at scale 2, a click on the marker in full screen, Escape and the remembered scale on the real program"
else
    echo "PASS: Ctrl and + to 1.25 and no further, F11 with the content 800 pixels high, a click on the marker in full screen, Escape and the remembered scale on the real program"
fi
