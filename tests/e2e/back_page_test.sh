#!/usr/bin/env bash
# Going back to pages read, on the real program with the demo game under a
# window manager (openbox) on a private Xvfb, driven by xdotool:
#
# - fourteen pages of the prologue read, a screenshot of the game window as
#   each first waits (the cat's sprite comes on the tenth and goes after the
#   thirteenth);
# - the backlog, with its marks, and Enter there: back to the page before;
#   then Backspace four times: each page is its first screenshot, to the
#   pixel;
# - Enter from there: the pages after it come again, each as first read.
#
#   back_page_test.sh <lumieno executable> <the demo game folder>
#
# The demo plays silently (no sound module beside the program's copy).
# LUMIENO_E2E_SHOTS=<folder> keeps its screenshots there. Exits 77 (skipped)
# when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

usage="usage: back_page_test.sh <lumieno> <demo game folder>"
program=${1:?$usage}
demo=${2:?$usage}
[ -x "$program" ] || fail "no program at $program"
[ -f "$demo/dat/p00" ] || fail "no demo game at $demo"
need_window_manager_tools

readonly PAGES=14 BACK=5
# The settings dialog's fastest speed (最速), in its client area.
readonly FASTEST_X=$((360 / 15 + 855 / 30)) FASTEST_Y=$((480 / 15 + 255 / 30))

game=$work/game
mkdir -p "$game" "$work/config"
cp -R "$demo/dat" "$demo/img" "$demo/snd" "$game/"
cp "$program" "$game/lumieno"

start_xvfb 1024x768
note "display $DISPLAY"
start_openbox

page_waits() { next_marker_shown "$game_window"; }
key() {
    xdotool windowfocus --sync "$game_window" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
}
# The settings dialog: the window of the title's size that is not the title.
settings_dialog() { window_of "$app_pid" $TITLE_W $TITLE_H "$title"; }
has_settings_dialog() { settings_dialog >/dev/null; }

start_game_program
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)

note "the settings from a click on the scene: the fastest speed"
click_in "$game_window" 300 200
wait_for 10 "the settings dialog" has_settings_dialog
settings=$(settings_dialog)
click_in "$settings" $FASTEST_X $FASTEST_Y
xdotool windowfocus --sync "$settings" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for 10 "the settings dialog to close" eval '! has_settings_dialog'

note "$PAGES pages read, each kept as it first waits"
wait_for 15 "the first page to wait" page_waits
for page in $(seq "$PAGES"); do
    [ "$page" -eq 1 ] || { key Return; sleep 0.2; wait_for 15 "page $page to wait" page_waits; }
    window_picture "$work/page$page.png"
    keep_shot "page$page.png"
done

note "the backlog: Enter on the page selected goes back to it"
# The pointer away from the window, where it selects nothing in the backlog.
xdotool mousemove --sync 1010 750
key Prior
sleep 0.5
keep_shot backlog.png
window_picture "$work/backlog.png"
[ -z "${LUMIENO_E2E_SHOTS:-}" ] || cp "$work/backlog.png" "$LUMIENO_E2E_SHOTS/backlog-window.png"
same_picture "$work/backlog.png" "$work/page$PAGES.png" && fail "the backlog did not open"
key Return
wait_for 10 "page $((PAGES - 1)) as it first waited" window_picture_is "$work/page$((PAGES - 1)).png"

note "Backspace: back page by page, each as it first waited"
for page in $(seq $((PAGES - 2)) -1 $((PAGES - BACK))); do
    key BackSpace
    wait_for 10 "page $page as it first waited" window_picture_is "$work/page$page.png"
    keep_shot "back$page.png"
done

note "read on: the pages after it come again as they were"
for page in $(seq $((PAGES - BACK + 1)) $((PAGES - BACK + 2))); do
    key Return
    sleep 0.2
    wait_for 15 "page $page to wait" page_waits
    wait_for 10 "page $page as it first waited" window_picture_is "$work/page$page.png"
done
[ "$(window_count)" -eq 2 ] || fail "a message box is open beside the game: $(cat "$app_log")"

echo "PASS: back $BACK pages of the demo from the backlog and with Backspace, and on again, each page to the pixel as first read"
