#!/usr/bin/env bash
# Many long background sounds (command "2") at once, on the real program and a
# PulseAudio server of the test's own: a burst of twelve on consecutive lines
# after a page, then a chapter skipped with Shift and Tab that starts one on
# every page. Each sound is 94 s of CD-quality stereo, near the player's size
# limit, so that every one still sounds when the next ones come and the
# four-voice rule has to stop it. Checks that the program lives through both,
# that reading goes on after the burst, and that after each the four sounds
# started last are heard and the ones before them are not: they were cut.
#
#   sound_burst_test.sh <lumieno executable> <lumieno_sound.so>
#
# Exits 77 (skipped) when PulseAudio, its tools, sox, Xvfb or xdotool are not
# installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=pulse_session.sh
source "$here/pulse_session.sh"

take_sound_test_arguments "$@"

readonly SOUND_S=94 LEVEL=0.2
# The sounds that are cut all play one tone; the four that stay, one each.
readonly CUT_HZ=300
readonly KEPT_HZ=(1000 1600 2500 4000)
readonly BURST=12 SKIPPED_PAGES=40
# How long after the last sound began the heard ones are looked at.
readonly LISTEN_S=2

start_pulse

# --- the game --------------------------------------------------------------------
make_sound_game
tone() { # tone <file> <Hz>
    sox -n -r $RATE -c 2 -b 16 "$1" synth $SOUND_S sine "$2" vol $LEVEL || fail "could not make $1"
}
tone "$game/snd/cut.wav" $CUT_HZ
for i in 0 1 2 3; do tone "$game/snd/kept$i.wav" "${KEPT_HZ[$i]}"; done
# Every cut sound has a name of its own, as a game's sounds have; they are one
# file on disk.
for i in $(seq $((BURST - 4))); do ln "$game/snd/cut.wav" "$game/snd/cut$i.wav"; done

# The prologue, CR LF: a page; the burst, the cut sounds first; a page; then a
# sound on every page of the rest, the four kept ones on the last four pages.
{
    printf '8,2,,before the burst\r\n'
    for i in $(seq $((BURST - 4))); do printf '2,cut%d.wav\r\n' "$i"; done
    for i in 0 1 2 3; do printf '2,kept%d.wav\r\n' "$i"; done
    printf '8,2,,after the burst\r\n'
    for i in $(seq $((SKIPPED_PAGES - 4))); do printf '2,cut%d.wav\r\n8,2,,page %d\r\n' $((i % 8 + 1)) "$i"; done
    for i in 0 1 2 3; do printf '2,kept%d.wav\r\n8,2,,page %d\r\n' "$i" $((SKIPPED_PAGES - 3 + i)); done
} >"$game/dat/p00"

# --- play ------------------------------------------------------------------------
start_recording
start_xvfb 1024x768
note "display $DISPLAY"
start_program "$work/config" "$game/lumieno"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
title=$(window_of_size $TITLE_W $TITLE_H)
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window after a click on new game" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
wait_for 10 "the first page to wait" next_marker_shown "$game_window"

# The recording's length now: what is heard from then on.
mark() {
    as_wav || fail "the recording cannot be read"
    recorded_seconds
}

# kept_and_cut <what> <from second>: from that second on, each kept tone is
# heard and the cut one is not.
kept_and_cut() {
    as_wav || fail "the recording cannot be read"
    local first last i
    read -r first last < <(heard $CUT_HZ $LEVEL "$2")
    [ "$first" = - ] || fail "after $1 a cut sound is still heard (from $first s to $last s)"
    for i in 0 1 2 3; do
        read -r first last < <(heard "${KEPT_HZ[$i]}" $LEVEL "$2")
        [ "$first" != - ] || fail "after $1 the kept sound $i (${KEPT_HZ[$i]} Hz) is not heard"
    done
    note "after $1: the four sounds started last are heard, the cut ones are not"
}
# Whether the recording runs the given seconds past the given one.
recorded_past() {
    as_wav || return 1
    awk -v l="$(recorded_seconds)" -v s="$1" 'BEGIN { exit !(l > s) }'
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(tail -n 5 "$app_log")"; }

note "Enter: a burst of $BURST sounds of $SOUND_S s"
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for 20 "the page after the burst to wait" next_marker_shown "$game_window"
alive
# The page waits once the burst has been read: what is heard a moment later
# is what the burst left sounding.
from=$(mark)
from=$(awk -v s="$from" 'BEGIN { print s + 0.5 }')
wait_for 10 "$LISTEN_S s of sound after the burst" recorded_past "$(awk -v s="$from" -v l=$LISTEN_S 'BEGIN { print s + l }')"
kept_and_cut "the burst" "$from"

note "Shift and Tab: $SKIPPED_PAGES pages skipped, a sound on each"
settings_open() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --class lumieno 2>/dev/null); do
        [ "$id" != "$title" ] || continue
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        [ "$WIDTH" = $TITLE_W ] && [ "$HEIGHT" = $TITLE_H ] && return 0
    done
    return 1
}
xdotool key --clearmodifiers shift+Tab
wait_for 60 "the settings dialog at the end of the skipped chapter" settings_open
alive
from=$(mark)
wait_for 10 "$LISTEN_S s of sound after the skipped chapter" recorded_past "$(awk -v s="$from" -v l=$LISTEN_S 'BEGIN { print s + l }')"
kept_and_cut "the skipped chapter" "$from"
alive
! grep -q "Assertion" "$app_log" || fail "an assertion failed: $(grep Assertion "$app_log")"

echo "PASS: a burst of $BURST long sounds and a skipped chapter with a sound on each of its $SKIPPED_PAGES pages: the program goes on, the last four sounds play and the others were cut"
