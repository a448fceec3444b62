#!/usr/bin/env bash
# The real program natively on a Wayland compositor: Debian's weston, with the
# pixman renderer, on a 1280 x 800 output, its screenshots taken by weston
# itself and measured in device pixels.
#
# Headless (no input there), at output scales 2 and 1: the title, and the
# author's window at a page (lumieno --at) full screen from the store, its
# content as high as the output (1600 device rows at scale 2, 800 at 1).
#
# Nested in a private Xvfb through weston's X11 backend, so that xdotool's
# keys and clicks go through the compositor, at scale 2: a new game from the
# title, its first page, the title bar's maximize button (the window keeps
# its size, the next page draws and the program goes on), F11 (the content 1600 rows high), Escape (the window
# and the desktop exactly as before), Ctrl and + twice (the window whole on
# the screen, the scale stored), a second start (ends at once, and says that
# weston offers no way to the front), and after a kill at a waiting page the
# question whether to go on, standing over the game window (its transient
# parent, which is what Wayland has for it) and answered with Enter.
#
#   wayland_test.sh <lumieno executable>
#
# LUMIENO_E2E_SHOTS=<folder> keeps its screenshots there. Exits 77 (skipped)
# when weston, Qt's Wayland platform, Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=wayland_session.sh
source "$here/wayland_session.sh"

program=${1:?usage: wayland_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_wayland_tools
need_display_tools
# The last screenshot is kept too, for a test that failed.
after_test() {
    weston_cleanup
    [ ! -f "${shot:-}" ] || keep "$shot" wayland-last.png
    [ ! -f "${protocol_log:-}" ] || keep "$protocol_log" wayland-protocol.log
}

# A white scene, so that full screen's content stands out from its black.
pages=""
for page in $(seq 8); do pages+="8,1,,Page $page.\r\n"; done
make_game "$program" "3,0\r\n$pages"
store=$work/config/lumieno/lumieno.ini
shot=$work/shot.png

fresh_store() {
    rm -rf "$work/config"
    mkdir -p "$work/config/lumieno"
    # shellcheck disable=SC2059
    [ -z "${1:-}" ] || printf "$1" >"$store"
}
end_app() {
    end_process "$app_pid"
    app_pid=""
}
shows_box() { wayland_shot "$shot" && box_is "$shot" "$1" "$2"; }
# Full screen: the content, all that is not black, as high as the output
# and as wide as the game window at that factor.
content_fills() {
    wayland_shot "$shot" && content_box "$shot" || return 1
    local width=$(((605 * screen_height + 260) / 521))
    [ $((box_h - screen_height)) -ge -1 ] && [ $((box_w - width)) -ge -2 ] &&
        [ $((box_w - width)) -le 2 ]
}
for scale in 2 1; do
    note "headless weston, 1280 x 800 at scale $scale"
    start_weston headless 1280x800 "$scale"
    fresh_store
    start_wayland_program "$work/config" "$game/lumieno"
    title=$((TITLE_W * scale))
    wait_for 20 "the title, ${title} device pixels square" shows_box "$title" "$title"
    end_app
    fresh_store '[view]\r\nFull_screen=1\r\n'
    start_wayland_program "$work/config" "$game/lumieno" --at dat/p00:2
    wait_for 20 "the page full screen, $screen_height rows high" content_fills
    wait_for 10 "the page to wait" marker_shown
    end_app
    end_weston
done

note "weston nested on Xvfb, 1280 x 800 at scale 2"
start_xvfb 2560x1600
start_weston nested 1280x800 2
park_pointer
fresh_store
start_wayland_program "$work/config" "$game/lumieno"
wait_for 20 "the title" shows_box 600 600
title_x=$box_x
title_y=$box_y
nested_click $((title_x + NEW_X * 2)) $((title_y + NEW_Y * 2))
park_pointer
wait_for 20 "the first page to wait" marker_shown

note "the title bar's maximize button: the window keeps its size, the program goes on"
wait_for 10 "the game window's title bar" decoration_box "$shot"
framed=$last_seen
cp "$shot" "$work/first-page.png"
nested_click $((box_x + box_w - MAXIMIZE_FROM_RIGHT * 2)) $((box_y + MAXIMIZE_FROM_TOP * 2))
park_pointer
grep -q 'set_maximized()' "$protocol_log" || fail "the click did not reach the maximize button"
# The next page is the next frame drawn: one drawn at the window's own size
# while the compositor holds it maximized would end the program.
nested_key Return
# The message box, the lowest quarter of the window, changes with the page;
# the caption above, which Qt may draw a pixel aside, stays out.
message_box=$((box_w))x$((box_h / 4))+$box_x+$((box_y + box_h * 3 / 4))
next_page_at_same_size() {
    marker_shown && decoration_box "$shot" && [ "$last_seen" = "$framed" ] || return 1
    last_seen=$(compare -metric AE "${shot}[$message_box]" "$work/first-page.png[${message_box}]" \
        null: 2>&1) || true
    [[ "$last_seen" =~ ^[0-9]+$ ]] && [ "$last_seen" -gt 0 ]
}
wait_for 10 "the next page, the window $framed as before" next_page_at_same_size
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after its window was maximized"
wayland_shot "$shot"
keep "$shot" wayland-maximize-refused.png
wayland_shot "$work/windowed.png"
keep "$work/windowed.png" wayland-windowed.png

note "F11: full screen"
nested_key F11
wait_for 10 "the content 1600 rows high" content_fills
keep "$shot" wayland-full-screen-scale-2.png

note "Escape: the window and the desktop as they were"
nested_key Escape
# The same screen, but for the caption of the title bar, which Qt may draw a
# pixel aside (a few hundred pixels; a desktop left black is millions).
same_as_before() {
    wayland_shot "$shot" || return 1
    last_seen=$(compare -metric AE "$shot" "$work/windowed.png" null: 2>&1) || true
    [[ "$last_seen" =~ ^[0-9]+$ ]] && [ "$last_seen" -lt 5000 ]
}
wait_for 10 "the screen as it was before full screen" same_as_before
keep "$shot" wayland-after-full-screen.png

note "Ctrl and + twice: larger, and whole on the screen"
nested_key ctrl+plus
sleep 1
nested_key ctrl+plus
park_pointer
scale_stored() { grep -q '^Scale=1.25' "$store" 2>/dev/null; }
wait_for 10 "the scale 1.25 in the store, the largest that fits" scale_stored
# The ▼ stands in the game window's lower right corner: seen, the window has
# not run off the screen.
wait_for 10 "the game window's lower right corner on the screen" marker_shown
keep "$shot" wayland-scaled.png

note "a second start"
second_start_ends "on weston" "$app_pid" wayland_program "$work/config" "$game/lumieno"
grep -q "xdg-activation" "$work/second.log" ||
    fail "the second start did not say that weston offers no way to the front: $(cat "$work/second.log")"

note "killed at a waiting page, started again: the question over its window"
app_may_exit=1
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
app_may_exit=0
start_wayland_program "$work/config" "$game/lumieno"
wait_for 20 "the title" shows_box 750 750
nested_click $((box_x + NEW_X * 5 / 2)) $((box_y + NEW_Y * 5 / 2))
park_pointer
# The toplevels in the order made: the title, the game window, the question.
toplevels() { sed -n 's/.*get_toplevel(new id xdg_toplevel@\([0-9]*\)).*/\1/p' "$protocol_log"; }
question_made() { [ "$(toplevels | wc -l)" -ge 3 ]; }
wait_for 20 "the question whether to go on" question_made
game=$(toplevels | sed -n 2p)
question=$(toplevels | sed -n 3p)
grep -q "xdg_toplevel@$question.set_parent(xdg_toplevel@$game)" "$protocol_log" ||
    fail "the question does not stand over the game window: $(grep set_parent "$protocol_log")"
sleep 1
wayland_shot "$shot"
keep "$shot" wayland-question.png
nested_key Return
wait_for 10 "the page gone on from to wait" marker_shown

echo "PASS: title, page and full screen at scales 2 and 1, maximize refused, full screen left as it was, scaled whole on the screen, second start, the question over its window"
