#!/usr/bin/env bash
# Going on from where the reader stopped, on the real program under a window
# manager (openbox) on a private Xvfb, driven by xdotool:
#
# - six pages read, the game window closed, the program ended from its title
#   screen and started again: a new game asks whether to go on, Enter says
#   yes, and the window shows the sixth page as it was, to the pixel;
# - killed (SIGKILL) while a page waits, and started again: yes gives that
#   page, which was written when it began to wait;
# - killed while the next page is being typed: yes gives the page before,
#   the last one that waited.
#
#   resume_test.sh <lumieno executable> <lumieno_x_close helper>
#
# LUMIENO_E2E_SHOTS=<folder> keeps its screenshots there. Exits 77 (skipped)
# when Xvfb, xdotool or openbox is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

program=${1:?usage: resume_test.sh <lumieno> <lumieno_x_close>}
close_window=${2:?usage: resume_test.sh <lumieno> <lumieno_x_close>}
[ -x "$program" ] || fail "no program at $program"
[ -x "$close_window" ] || fail "no close helper at $close_window"
need_window_manager_tools

readonly QUESTION_W=300 QUESTION_H=150

# Twelve pages: short ones, then from the eighth on pages long enough to be
# typed for seconds at the new game's speed (100 ms a character).
pages=""
for page in $(seq 12); do
    if [ "$page" -lt 8 ]; then
        pages+="8,1,,Page $page.\r\n"
    else
        pages+="8,1,,Page $page. This page is typed one character at a time,,so that it takes a while.\r\n"
    fi
done
make_game "$program" "3,-1\r\n$pages"
record=$work/config/lumieno/lumieno.reading

start_xvfb 1024x768
note "display $DISPLAY"
start_openbox

new_game() {
    click_in "$title" $NEW_X $NEW_Y
    wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
    game_window=$(window_of_size $GAME_W $GAME_H)
}
page_waits() { next_marker_shown "$game_window"; }
# Enter at the page that waits, then until the next one waits.
next_page() {
    xdotool windowfocus --sync "$game_window" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    sleep 0.3
    wait_for 15 "the next page to wait" page_waits
}
# Asked, at a new game, whether to go on: Enter says yes.
go_on() {
    wait_for 10 "the question whether to go on" has_window_of_size $QUESTION_W $QUESTION_H
    local question
    question=$(window_of_size $QUESTION_W $QUESTION_H)
    keep_shot "question-$1.png"
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    # An Enter in the dialog's first 400 ms is taken for one meant for the title.
    sleep 0.5
    xdotool key --clearmodifiers Return
    wait_for 10 "the question to close" lacks_window_of_size $QUESTION_W $QUESTION_H
    wait_for 10 "the page gone on from to wait" page_waits
}

note "six pages read, the window closed, the program ended"
start_game_program
new_game
wait_for 15 "the first page to wait" page_waits
for _ in 1 2 3 4 5; do next_page; done
window_picture "$work/page6.png"
keep_shot page6.png
"$close_window" "$game_window" || fail "could not ask the game window to close"
wait_for 10 "the game window to close" lacks_window_of_size $GAME_W $GAME_H
end_program "$title" "the player"
[ -f "$record" ] || fail "no record beside the store: $(ls -la "$work/config/lumieno")"

note "started again: yes gives the sixth page"
start_game_program
new_game
go_on closed
wait_for 10 "the sixth page as it was" window_picture_is "$work/page6.png"
keep_shot page6-again.png

note "killed while the seventh page waits"
next_page
window_picture "$work/page7.png"
kill_program
start_game_program
new_game
go_on waiting
wait_for 10 "the seventh page, written when it began to wait" window_picture_is "$work/page7.png"

note "killed while the eighth page is typed"
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key --clearmodifiers Return
sleep 1
page_waits && fail "the eighth page waits already: it was to be killed while typed"
kill_program
start_game_program
new_game
go_on typing
wait_for 10 "the seventh page, the last one that waited" window_picture_is "$work/page7.png"

echo "PASS: closed, killed at a waiting page and killed while typing, the reader goes on from the page that waited last"
