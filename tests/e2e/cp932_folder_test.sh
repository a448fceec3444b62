#!/usr/bin/env bash
# A game unzipped from a Japanese Windows without its names converted: its
# folder is named "ゲーム" in code page 932 (\x83\x51\x81\x5b\x83\x80), bytes
# that are no UTF-8, and so is its sound "ドア.wav". The checker reads it and
# notes the sound as found; the player plays it from the command line on a
# virtual X display:
# the title opens, the background and the page show, the end of the prologue
# stores the progress in the game's own store, named as the folder reads in
# code page 932 ("ゲーム-<hash of the path's bytes>.ini"); and `--at` opens
# the game window at a line of one of its scenarios.
#
#   cp932_folder_test.sh <lumieno> <lumieno-check>
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

usage="usage: cp932_folder_test.sh <lumieno> <lumieno-check>"
need_display_tools
command -v convert >/dev/null || fail "convert (ImageMagick) is not installed"
program=${1:?$usage}
checker=${2:?$usage}
{ [ -x "$program" ] && [ -x "$checker" ]; } || fail "no programs at $program and $checker"

config=$work/config
mkdir -p "$config/lumieno"

# The game: a background, a page, and the next chapter's page, in code page
# 932 with CR LF; a sound named "ドア.wav" on the disk in code page 932 that
# the checker finds.
readonly BACK_COLOUR=2A6FB0
game=$work/$'\x83\x51\x81\x5b\x83\x80'
mkdir -p "$game/dat" "$game/img" "$game/snd"
convert -size 600x400 "xc:#$BACK_COLOUR" "PNG24:$game/img/back01" ||
    fail "could not make the background picture"
# 44 bytes of header and 800 of silence: 0.1 s at 8000 Hz, 8 bits.
{
    printf 'RIFF\x44\x03\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00'
    printf '\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\x20\x03\x00\x00'
    head -c 800 /dev/zero | tr '\0' '\200'
} >"$game/snd/"$'\x83\x68\x83\x41.wav'
# "2,ドア.wav" in code page 932.
printf '3,1\r\n2,\x83\x68\x83\x41.wav\r\n8,1,Ann,Hello\r\n' >"$game/dat/p00"
for chapter in 1 2 3 4 5; do
    printf '3,1\r\n8,1,Ann,Chapter %s\r\n' "$chapter" >"$game/dat/p0$chapter"
done

# The store: the folder's name as it reads in code page 932, and 8 hex digits
# of a SHA-256 of its canonical path's very bytes.
hash=$(printf '%s' "$(readlink -f "$game")" | sha256sum | cut -c1-8)
store=$config/lumieno/ゲーム-$hash.ini

# --- the checker ---------------------------------------------------------------
report=$work/check.txt
status=0
"$checker" "$game" >"$report" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the checker ended with status $status: $(cat "$report")"
grep -q '0 error(s), 0 warning(s), 1 note(s)' "$report" ||
    fail "the checker's report is not one note: $(cat "$report")"
grep -q 'the file "snd/ドア.wav" is named on the disk in code page 932' "$report" ||
    fail "the checker does not note the sound named in code page 932: $(cat "$report")"

# --- the player ----------------------------------------------------------------
start_xvfb 1024x768
note "display $DISPLAY"
app_log=$work/player.log
# No sound server: the sound is found and played into nothing.
(cd / && exec_on_display "$config" "$program" "$game") >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
note "new game"
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
scene_shows_the_game() { window_shows "$game_window" 300 200 "$BACK_COLOUR"; }
wait_for 10 "the game's background #$BACK_COLOUR in the scene" scene_shows_the_game
wait_for 10 "the prologue's page to wait (next-marker shown)" next_marker_shown "$game_window"
[ "$(window_count)" -eq 2 ] || fail "a message box is open beside the game: $(cat "$app_log")"

note "Enter: the prologue ends, the settings dialog opens"
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key --clearmodifiers Return
settings_open() { [ "$(window_count)" -eq 3 ]; }
wait_for 10 "the settings dialog after the prologue" settings_open
# A press within 0.4 s of the dialog is taken as meant for the page.
sleep 0.5
xdotool key --clearmodifiers Return
stored() { grep -qx 'Chapter_no=1' "$store" 2>/dev/null; }
wait_for 10 "the progress in the game's own store $(basename "$store")" stored
end_process "$app_pid"
app_pid=""

# --- --at ----------------------------------------------------------------------
at_log=$work/at.log
(cd / && exec_on_display "$config" "$program" --at "$game/dat/p01:2") >"$at_log" 2>&1 &
app_pid=$!
at_window() { xdotool search --onlyvisible --name '^ルミエノ — dat/p01:2$' >/dev/null 2>&1; }
wait_for 20 "the window at dat/p01:2 of the game" at_window

echo "PASS: a game folder named in code page 932 checked, played, stored as ゲーム-$hash.ini, opened with --at"
