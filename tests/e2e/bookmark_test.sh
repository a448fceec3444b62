#!/usr/bin/env bash
# The reader's bookmarks on the real program under a window manager
# (openbox) on a private Xvfb, driven by xdotool:
#
# - at the third page S opens the bookmarks' window and Enter keeps the page
#   in its first slot, at the fourth in the second; at the fifth F5 keeps the
#   quick bookmark;
# - the program is killed (SIGKILL) a page later and started again: S on the
#   title opens the bookmarks' window, and the first slot opens the game
#   window at the third page as it was, to the pixel; F9 there goes to the
#   quick bookmark's page, to the pixel as well.
#
#   bookmark_test.sh <lumieno executable> <the demo game's img folder>
#
# LUMIENO_E2E_SHOTS=<folder> keeps its screenshots there, the bookmarks'
# window among them (bookmarks.png, as docs/bookmarks.png shows it). Exits 77
# (skipped) when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: bookmark_test.sh <lumieno> <img folder>}
pictures=${2:?usage: bookmark_test.sh <lumieno> <img folder>}
[ -x "$program" ] || fail "no program at $program"
need_window_manager_tools

readonly BOOKMARKS_W=744 BOOKMARKS_H=480
shots=${LUMIENO_E2E_SHOTS:-}

# A chapter in UTF-8 with its byte order mark: the harbour with one of the
# cast, then the post office with another.
scenario='\xef\xbb\xbfB 1,2\r\n3 1\r\n5 1\r\n'
for page in 1 2 3; do scenario+="8 1 ,港の朝、$page 枚目のページ。,カモメが鳴いている。\r\n"; done
scenario+='3 2\r\n7 2\r\n'
for page in 4 5 6 7 8; do scenario+="8 3 ,郵便局、$page 枚目のページ。,窓口に手紙が届いた。\r\n"; done
make_game "$program" "$scenario"
for picture in back01 back02 ak01 ak02; do cp "$pictures/$picture" "$game/img/"; done
shelf=$work/config/lumieno/lumieno.bookmarks

start_xvfb 1024x768
note "display $DISPLAY"
start_openbox

page_waits() { next_marker_shown "$game_window"; }
key_to() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers "$2"
}
next_page() {
    key_to "$game_window" Return
    sleep 0.3
    wait_for 15 "the next page to wait" page_waits
}
# S in a window, until the bookmarks' window is up.
open_bookmarks() {
    key_to "$1" s
    wait_for 10 "the bookmarks' window" has_window_of_size $BOOKMARKS_W $BOOKMARKS_H
    bookmarks=$(window_of_size $BOOKMARKS_W $BOOKMARKS_H)
}
close_bookmarks() {
    key_to "$bookmarks" Escape
    wait_for 10 "the bookmarks' window to close" lacks_window_of_size $BOOKMARKS_W $BOOKMARKS_H
}
kept() { [ -s "$shelf/$1.mark" ] && [ -s "$shelf/$1.png" ]; }

note "the third and fourth pages kept in two slots, the fifth in the quick bookmark"
start_game_program
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
wait_for 15 "the first page to wait" page_waits
next_page
next_page
window_picture "$work/page3.png"
open_bookmarks "$game_window"
key_to "$bookmarks" Return
wait_for 10 "the first slot kept" kept 01
close_bookmarks
next_page
open_bookmarks "$game_window"
key_to "$bookmarks" Return
wait_for 10 "the second slot kept" kept 02
close_bookmarks
next_page
window_picture "$work/page5.png"
key_to "$game_window" F5
wait_for 10 "the quick bookmark kept" kept quick
# The window as the README shows it: the first slot and the quick bookmark.
open_bookmarks "$game_window"
if [ -n "$shots" ]; then
    xdotool mousemove 1 1
    sleep 0.5
    mkdir -p "$shots"
    screenshot "$work/whole.png"
    window_origin "$bookmarks"
    convert "$work/whole.png" -crop "${BOOKMARKS_W}x${BOOKMARKS_H}+$origin_x+$origin_y" +repage \
        "$shots/bookmarks.png"
fi
close_bookmarks
next_page

note "killed at the sixth page, started again: the first slot from the title"
kill_program
start_game_program
open_bookmarks "$title"
keep_shot title-bookmarks.png
# The focus is on the newest, the quick bookmark; the first slot is next.
key_to "$bookmarks" Right
key_to "$bookmarks" Return
wait_for 10 "the game window at the bookmark" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
wait_for 10 "the third page as it was" window_picture_is "$work/page3.png"
keep_shot page3-again.png

note "F9: the quick bookmark's page"
key_to "$game_window" F9
wait_for 10 "the fifth page as it was" window_picture_is "$work/page5.png"

echo "PASS: a bookmark and the quick bookmark, kept and killed, are gone back to from the title and the game window, to the pixel"
