#!/usr/bin/env bash
# The window scale and full screen on the real program, on a private 1920 x
# 1080 Xvfb with a window manager (openbox), driven by xdotool: Ctrl and +
# doubles every window, F11 fills the screen with the game window's content at
# scale 2 centred on black, a click on the next-marker where it is seen moves
# the page on, Escape gives the window back, and the choice is remembered.
# Screenshots of each step stay in $LUMIENO_E2E_SHOTS when it is set.
#
#   view_test.sh <lumieno executable>
#
# Exits 77 (skipped) when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: view_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_display_tools
for tool in openbox xprop xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash tools/deps.sh openbox x11-utils)"
        exit $SKIP
    fi
done

readonly SCREEN_W=1920 SCREEN_H=1080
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

# --- the display, its window manager and the program --------------------------------
start_xvfb ${SCREEN_W}x${SCREEN_H}
note "display $DISPLAY"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
after_test() { end_process "$wm_pid"; }
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 10 "openbox to manage the display" wm_runs

# Under a window manager xdotool reports a window's place with the frame's
# offset added; xwininfo reports where its client area really is.
window_origin() {
    local info
    info=$(xwininfo -id "$1")
    origin_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    origin_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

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

# --- Escape, and the view remembered at the next start ------------------------------
note "Escape"
xdotool key --clearmodifiers Escape
wait_for 10 "the game window back at ${GAME_W}x${GAME_H}" has_window_of_size $GAME_W $GAME_H
grep -q '^Full_screen=0$' "$settings" || fail "the store does not hold Full_screen=0"
grep -q '^\[setting\]' "$settings" && sed -n '/^\[setting\]/,/^\[/p' "$settings" | grep -q '^Scale\|^Full' &&
    fail "the view keys went into the game's section"

note "Ctrl and +, then a new start"
game_window=$(window_of_size $GAME_W $GAME_H)
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+plus
wait_for 10 "a game window of 1210x1042" has_window_of_size 1210 1042
end_process "$app_pid"
app_pid=""
start_program
wait_for 20 "the title screen at 600x600 after a new start" has_window_of_size 600 600

echo "PASS: Ctrl and +, Ctrl and -, F11, a click on the marker in full screen, Escape and the remembered scale on the real program"
