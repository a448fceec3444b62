#!/usr/bin/env bash
# The reader's keys on the real program, on a virtual X display, with a real
# assistive-technology client: the AT-SPI bus and a small pyatspi client read
# the title screen's buttons and the page text, and hear the page change;
# Ctrl and C puts the page on the clipboard (read back with xclip); PageUp
# opens the backlog over the scene and Escape closes it; Ctrl held stops at
# the first page never read, and Shift and Tab runs on through a chapter to
# its name dialog.
#
#   reader_test.sh <lumieno executable>
#
# It runs in a session bus of its own (dbus-run-session) with its own
# runtime, config and home folders and settings kept in memory, so it never
# talks to a user's bus or writes a user's settings. LUMIENO_E2E_SHOTS=<folder>
# keeps its screenshots there. Exits 77 (skipped) when a tool is missing.

here=$(cd "$(dirname "$0")" && pwd)

# --- a session bus of its own ---------------------------------------------------
if [ -z "${LUMIENO_READER_BUS:-}" ]; then
    for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/deps.sh at-spi2-core dbus-daemon dbus-bin)"
            exit 77
        fi
    done
    private=$(mktemp -d "${TMPDIR:-/tmp}/lumieno-bus.XXXXXX")
    mkdir -m 700 "$private/runtime"
    exec env -u AT_SPI_BUS_ADDRESS -u QT_ACCESSIBILITY LUMIENO_READER_BUS="$private" XDG_RUNTIME_DIR="$private/runtime" \
        XDG_CONFIG_HOME="$private/config" XDG_DATA_HOME="$private/data" \
        XDG_CACHE_HOME="$private/cache" HOME="$private" GSETTINGS_BACKEND=memory \
        dbus-run-session -- bash "$0" "$@"
fi

# shellcheck source=x_session.sh
source "$here/x_session.sh"
after_test() { rm -rf "$LUMIENO_READER_BUS"; }

program=${1:?usage: reader_test.sh <lumieno>}
[ -x "$program" ] || fail "no program at $program"
need_display_tools
command -v xclip >/dev/null || { echo "SKIP: xclip is not installed"; exit $SKIP; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is not installed"; exit $SKIP; }
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }

# The title and game window layout comes from x_session.sh.
readonly NAME_W=419 NAME_H=49
readonly SCENE_X=2 SCENE_Y=2
readonly BACK_COLOUR=1E905A WHITE=FFFFFF
readonly SKIPPED_PAGES=30

shots=${LUMIENO_E2E_SHOTS:-}
keep_shot() { [ -z "$shots" ] || { mkdir -p "$shots" && screenshot "$shots/$1"; }; }

# --- the accessibility bus, switched on as a screen reader does -------------------
# The session bus starts it (at-spi-bus-launcher) when first asked.
a11y_on() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null 2>&1
}
wait_for 10 "the accessibility bus" a11y_on

# --- a game of the test's own ------------------------------------------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config/lumieno"
cp "$program" "$game/lumieno"
convert -size 600x400 "xc:#$BACK_COLOUR" "PNG24:$game/img/back01" ||
    fail "could not make the background picture"
{
    printf '3,1\r\n8,1,Ann,Hello there\r\n8,2,Ben,Second page,with two lines\r\n'
    printf '8,1,,Third page\r\n'
    for page in $(seq $SKIPPED_PAGES); do printf '8,1,,Page %d of the long part\r\n' "$page"; done
    # The name entry, then a page that greets the lead character ("＠" is 81 97).
    printf 'C,\r\n8,2,\x81\x97,Nice to meet you.\r\n'
} >"$game/dat/p00"
# Every chapter reached: the title shows all of its buttons.
printf '[setting]\r\nChapter_no=5\r\n' >"$work/config/lumieno/lumieno.ini"

start_xvfb 1024x768
note "display $DISPLAY"
start_program "$work/config" "$game/lumieno"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)

note "the title's buttons through AT-SPI"
expected_buttons=$'はじめから\nつづき\nおわり\nバージョン\nプロフィール'
title_buttons() {
    last_seen=$(client buttons 2>&1 | tr '\n' ' ')
    [ "$(client buttons 2>/dev/null)" = "$expected_buttons" ]
}
wait_for 20 "the names of the title's buttons on the AT-SPI bus" title_buttons

note "new game"
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
xdotool windowfocus --sync "$game_window" 2>/dev/null || true

shot=$work/shot.png
page_waits() { next_marker_shown "$game_window"; }
# The colour of the scene's middle on screen.
scene_is() {
    screenshot "$shot" || return 1
    window_origin "$game_window"
    last_seen=$(pixel "$shot" $((origin_x + SCENE_X + 300)) $((origin_y + SCENE_Y + 200)))
    [ "$last_seen" = "$1" ]
}
wait_for 10 "the first page to wait" page_waits
wait_for 10 "the scene's background" scene_is $BACK_COLOUR

note "the page through AT-SPI"
client wait-text 'Ann\nHello there' 10 || fail "the AT-SPI client did not read the first page"

note "Ctrl and C"
xdotool key --clearmodifiers ctrl+c
clipboard_holds() {
    last_seen=$(xclip -selection clipboard -o 2>/dev/null | od -c | head -3 | tr -s ' \n' ' ')
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = $'Ann\nHello there' ]
}
wait_for 10 "the page on the clipboard" clipboard_holds
page_waits || fail "Ctrl and C moved the page on"

note "Enter, heard by the AT-SPI client"
client announced 'Ben\nSecond page\nwith two lines' 10 >"$work/announced.out" 2>&1 &
listener=$!
wait_for 10 "the AT-SPI client to listen" grep -q listening "$work/announced.out"
xdotool key --clearmodifiers Return
wait "$listener" || fail "no announcement of the second page: $(cat "$work/announced.out")"
wait_for 10 "the second page to wait" page_waits
xdotool key --clearmodifiers Return
client wait-text 'Third page' 10 || fail "the AT-SPI client did not read the third page"
wait_for 10 "the third page to wait" page_waits

note "PageUp opens the backlog, Escape closes it"
xdotool key --clearmodifiers Page_Up
wait_for 10 "the backlog over the scene" scene_is $WHITE
keep_shot backlog.png
# Scrolled back with the wheel (button 4 turns it up).
window_origin "$game_window"
xdotool mousemove --sync $((origin_x + 300)) $((origin_y + 200)) click 4 click 4
keep_shot backlog-scrolled.png
xdotool key --clearmodifiers Escape
wait_for 10 "the scene again after Escape" scene_is $BACK_COLOUR
page_waits || fail "the page no longer waits after the backlog"

note "Ctrl held stops at the first page never read, Shift and Tab skips on"
sleep 0.5
page_waits || fail "the third page moved on by itself"
xdotool keydown ctrl
client wait-text 'Page 1 of the long part' 10 ||
    fail "Ctrl held did not stop at the first page never read"
wait_for 10 "the first page of the long part to wait" page_waits
sleep 0.5
page_waits || fail "Ctrl held skipped a page never read"
xdotool keyup ctrl
xdotool key --clearmodifiers shift+Tab
wait_for 20 "the name dialog after $SKIPPED_PAGES pages skipped with Shift and Tab" \
    has_window_of_size $NAME_W $NAME_H
name_dialog=$(window_of_size $NAME_W $NAME_H)
xdotool windowfocus --sync "$name_dialog" 2>/dev/null || true
# An Enter in the dialog's first 400 ms is taken for one meant for the page.
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 Kai
xdotool key --clearmodifiers Return
wait_for 10 "the name dialog to close" lacks_window_of_size $NAME_W $NAME_H
client wait-text 'Kai\nNice to meet you.' 10 ||
    fail "the AT-SPI client did not read the page after the name entry"
sleep 0.5
page_waits || fail "the page after the name entry did not wait"

echo "PASS: AT-SPI names and page text, the page announced, Ctrl and C, the backlog, Ctrl held, Shift and Tab"
