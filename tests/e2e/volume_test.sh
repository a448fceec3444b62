#!/usr/bin/env bash
# The volume on the real program, heard on a PulseAudio server of the test's
# own (a null sink whose monitor is recorded): a long background tone plays
# under a waiting page, and the reader changes the volume while it sounds:
# five presses of - (100 % to 50 %), then M (muted), then M again (50 %).
# The tone, filtered out of the recording in steps of a tenth of a second,
# must stand at each level for a while, in that order: at the file's own
# level (100 %) within 1 dB, 15 dB below it (50 %) within 1 dB, silent
# (muted: 60 dB below or more), and at 50 % again, so that each change
# reached the sound already playing.
#
#   volume_test.sh <lumieno executable> <lumieno_sound.so>
#
# Exits 77 (skipped) when PulseAudio, its tools, sox, Xvfb or xdotool are not
# installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=pulse_session.sh
source "$here/pulse_session.sh"

take_sound_test_arguments "$@"

readonly TONE_HZ=1000 TONE_S=9 TONE_LEVEL=0.5
# Each level stands this long before the next change.
readonly STEP_S=1.6
# The expected levels, dB from the file's: 100 %, 50 % (3 dB a step), muted.
readonly FULL_DB=0 HALF_DB=-15 SILENT_DB=-60 LEVEL_TOLERANCE_DB=1
# A level counts once it stands for this many tenths of a second in a row.
readonly STEADY_TENTHS=4

start_pulse

# --- the game ----------------------------------------------------------------------
make_sound_game
sox -n -r $RATE -c 1 -b 16 "$game/snd/long.wav" synth $TONE_S sine $TONE_HZ vol $TONE_LEVEL ||
    fail "could not make the tone"
# The tone in the background, under a page that waits for the player.
printf '2,long.wav\r\n8,2,,listening\r\n8,2,,over\r\n' >"$game/dat/p00"

# --- record, play --------------------------------------------------------------------
start_recording
start_xvfb 1024x768
note "display $DISPLAY"
start_program "$work/config" "$game/lumieno"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
click_in "$(window_of_size $TITLE_W $TITLE_H)" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)
xdotool windowfocus --sync "$game_window" 2>/dev/null || true

tone_heard() {
    as_wav || return 1
    local first
    read -r first _ < <(heard $TONE_HZ $TONE_LEVEL)
    last_seen="$(recorded_seconds) s recorded"
    [ "$first" != - ]
}
wait_for 20 "the tone" tone_heard
note "100 %"
sleep $STEP_S
note "50 %: - five times"
for _ in 1 2 3 4 5; do xdotool key --clearmodifiers minus; done
sleep $STEP_S
note "muted: M"
xdotool key --clearmodifiers m
sleep $STEP_S
note "50 % again: M"
xdotool key --clearmodifiers m
sleep $STEP_S
grep -q '^Volume=50$' "$work/config/lumieno/lumieno.ini" ||
    fail "the store does not hold Volume=50: $(cat "$work/config/lumieno/lumieno.ini")"

# --- listen ---------------------------------------------------------------------------
as_wav || fail "nothing was recorded"
# The tone's level in each tenth of a second, dB from the file's own (a
# sine's RMS is its peak over the square root of two), from its first sound.
# Nothing else sounds on the sink: the recording is measured as it is (a
# filter would shift the level it measures).
read -r first _ < <(heard $TONE_HZ $TONE_LEVEL)
sox "$work/heard.wav" -t dat - trim "$first" 2>/dev/null |
    awk -v n=$((RATE / 10)) -v peak=$TONE_LEVEL '!/^;/ { s += $2 * $2; if (++k == n) {
            r = sqrt(s / k); printf "%.2f\n", (r > 0 ? 20 * log(r / (peak / sqrt(2))) / log(10) : -200)
            s = 0; k = 0 } }' >"$work/levels"
# The levels that stood steady, in order: full, half, silent or other.
runs=$(awk -v full=$FULL_DB -v half=$HALF_DB -v silent=$SILENT_DB -v t=$LEVEL_TOLERANCE_DB \
    -v steady=$STEADY_TENTHS '
    function kind(d) {
        if (d >= full - t && d <= full + t) return "full"
        if (d >= half - t && d <= half + t) return "half"
        if (d <= silent) return "silent"
        return "other"
    }
    { k = kind($1); if (k == last) { count++ } else { if (count >= steady && last != "other") printf "%s ", last; last = k; count = 1 } }
    END { if (count >= steady && last != "other") printf "%s ", last }' "$work/levels")
note "levels that stood, a tenth of a second each: $(tr '\n' ' ' <"$work/levels")"
note "in order: $runs"
case "$runs" in
full\ half\ silent\ half*) ;;
*) fail "the tone did not stand at 100 %, then 50 % (within $LEVEL_TOLERANCE_DB dB), then silent, then 50 % again: $runs" ;;
esac
# How close each level came: the median of its steady tenths.
for level in full half; do
    expected=$FULL_DB
    [ $level = half ] && expected=$HALF_DB
    median=$(awk -v e=$expected -v t=$LEVEL_TOLERANCE_DB '$1 >= e - t && $1 <= e + t' "$work/levels" |
        sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    note "$level: median $median dB (expected $expected dB)"
done

echo "PASS: the tone heard at 100 %, 50 % (-15 dB) and muted, each within $LEVEL_TOLERANCE_DB dB, as the volume changed while it played"
