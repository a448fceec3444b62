#!/usr/bin/env bash
# Plays a chapter of the test's own with the real program on a virtual X
# display and listens to what comes out: a PulseAudio server of the test's own
# with a null sink, whose monitor is recorded. The chapter plays three waiting
# sounds one after the other (command "1"), each a tone of its own pitch,
# length and level: 16-bit PCM, IMA ADPCM and MPEG Layer-3 in a WAV; then a
# background sound (command "2", 16-bit PCM at another level). Checks that
# each is heard at its level, the compressed ones for their length, and that
# each next sound begins the waiting sound's length after it began: reading
# waited for each.
#
#   real_sound_test.sh <lumieno executable> <lumieno_sound.so>
#
# Exits 77 (skipped) when PulseAudio, its tools, sox, Xvfb or xdotool are not
# installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=pulse_session.sh
source "$here/pulse_session.sh"

program=${1:?usage: real_sound_test.sh <lumieno> <lumieno_sound.so>}
module=${2:?usage: real_sound_test.sh <lumieno> <lumieno_sound.so>}
[ -x "$program" ] || fail "no program at $program"
[ -f "$module" ] || fail "no sound module at $module"
for tool in pulseaudio pactl parec sox; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash tools/deps.sh pulseaudio pulseaudio-utils sox)"
        exit $SKIP
    fi
done
need_display_tools

readonly RATE=44100
readonly WAIT_HZ=1000 WAIT_MS=700 WAIT_LEVEL=0.5       # the waiting sound, PCM
readonly IMA_HZ=1600 IMA_MS=600 IMA_LEVEL=0.4          # the waiting sound in IMA ADPCM
# The waiting sound in MPEG Layer-3, a fixture (made by
# tests/platform/sounds/make.sh, which says how).
readonly MP3_HZ=600 MP3_MS=500 MP3_LEVEL=0.35 MP3_FILE=$here/sounds/mp3-600hz.wav
readonly BACK_HZ=2500 BACK_MS=500 BACK_LEVEL=0.25      # the background sound
readonly TOLERANCE_MS=50
# A sine's RMS is its peak over the square root of two; the level heard may
# differ from the file's by 1 dB either way.
readonly LEVEL_TOLERANCE_DB=1

# --- a PulseAudio server of the test's own -------------------------------------
pulse_pid=""
record_pid=""
after_test() {
    end_process "$record_pid"
    end_process "$pulse_pid"
}
start_pulse $RATE

# --- the game --------------------------------------------------------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
cp "$module" "$game/lumieno_sound.so"
tone() { # tone <file> <Hz> <ms> <level> [sox encoding; 16-bit PCM without]
    local encoding=(-b 16)
    [ -n "${5:-}" ] && encoding=(-e "$5")
    sox -n -r $RATE -c 1 "${encoding[@]}" "$1" \
        synth "$(awk -v ms="$3" 'BEGIN { print ms / 1000 }')" sine "$2" vol "$4" ||
        fail "could not make $1"
}
tone "$game/snd/wait.wav" $WAIT_HZ $WAIT_MS $WAIT_LEVEL
tone "$game/snd/ima.wav" $IMA_HZ $IMA_MS $IMA_LEVEL ima-adpcm
cp "$MP3_FILE" "$game/snd/mp3.wav"
tone "$game/snd/back.wav" $BACK_HZ $BACK_MS $BACK_LEVEL
# The prologue, CR LF: the three waiting sounds, the background sound, a timed
# wait that lets it play out, and a page that waits for the player.
printf '1,wait.wav\r\n1,ima.wav\r\n1,mp3.wav\r\n2,back.wav\r\n0,2\r\n8,2,,listening\r\n' \
    >"$game/dat/p00"

# --- record, play ------------------------------------------------------------------
recording=$work/monitor.raw
record_monitor $RATE "$recording"

start_xvfb 1024x768
note "display $DISPLAY"
app_log=$work/program.log
(cd / && run_on_display "$work/config" "$game/lumieno") >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the title screen" has_window_of_size 300 300
title=$(window_of_size 300 300)
click_in "$title" $((1800 / 15 + 885 / 30)) $((1695 / 15 + 315 / 30)) # new game
wait_for 10 "the game window after a click on new game" has_window_of_size 605 521

# --- listen ----------------------------------------------------------------------
# The recording so far, whole samples only.
as_wav() {
    local bytes
    bytes=$(stat -c %s "$recording")
    head -c $((bytes / 2 * 2)) "$recording" |
        sox -t raw -r $RATE -e signed-integer -b 16 -c 1 - -t wav "$work/heard.wav"
}
# heard <Hz> <level>: the first and last second at which the tone, filtered
# out of the recording, stands above half its level ("- -" when never).
heard() {
    sox "$work/heard.wav" -t dat - sinc $(($1 * 8 / 10))-$(($1 * 12 / 10)) 2>/dev/null |
        awk -v limit="$2" '!/^;/ { a = $2 < 0 ? -$2 : $2; if (a > limit / 2) { if (first == "") first = $1; last = $1 } }
            END { if (first == "") print "- -"; else print first, last }'
}
# The background tone heard and over for a quarter second.
back_played_out() {
    as_wav || return 1
    local length wait_first back_first back_last
    length=$(soxi -D "$work/heard.wav")
    read -r wait_first _ < <(heard $WAIT_HZ $WAIT_LEVEL)
    read -r back_first back_last < <(heard $BACK_HZ $BACK_LEVEL)
    last_seen="$length s recorded; waiting sound from $wait_first s, background sound from $back_first s"
    [ "$back_first" != - ] && awk -v l="$length" -v e="$back_last" 'BEGIN { exit !(l - e > 0.25) }'
}
wait_for 20 "the background sound to be heard and over" back_played_out

ms() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }'; }
# rms <from second>: the RMS amplitude of 200 ms of the recording.
rms() {
    sox "$work/heard.wav" -n trim "$1" 0.2 stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'
}
db_off() { # db_off <RMS heard> <peak level of the file>
    awk -v r="$1" -v p="$2" 'BEGIN { printf "%.2f", 20 * log(r / (p / sqrt(2))) / log(10) }'
}
within_db() { awk -v d="$1" -v t=$LEVEL_TOLERANCE_DB 'BEGIN { exit !(d <= t && d >= -t) }'; }
within_ms() { [ $(($1 - $2)) -le $TOLERANCE_MS ] && [ $(($2 - $1)) -le $TOLERANCE_MS ]; }

# listen <name> <Hz> <ms> <level>: the sound heard at its level; sets
# first_ms and last_ms, when it was heard.
listen() {
    local first last level_rms level_db
    read -r first last < <(heard "$2" "$4")
    [ "$first" != - ] || fail "the $1 was not heard"
    first_ms=$(ms "$first")
    last_ms=$(ms "$last")
    level_rms=$(rms "$(awk -v s="$first" 'BEGIN { print s + 0.02 }')")
    level_db=$(db_off "$level_rms" "$4")
    note "$1 ($3 ms, $2 Hz): heard from $first_ms to $last_ms ms, RMS $level_rms ($level_db dB from the file)"
    within_db "$level_db" || fail "the $1 is heard $level_db dB from its level"
}
# waited <name> <ms> <onset> <next onset>: reading went on the sound's length
# after it began.
waited() {
    local gap=$(($4 - $3))
    note "$1: the next sound began $gap ms after it (it is $2 ms long)"
    within_ms $gap "$2" ||
        fail "the sound after the $1 began $gap ms after it, not its length $2 ms" \
            "(within $TOLERANCE_MS ms): reading did not wait for the $1's end"
}
# lasted <name> <ms>: the sound was heard for its length.
lasted() {
    local span=$((last_ms - first_ms))
    within_ms $span "$2" || fail "the $1 was heard for $span ms, not its length $2 ms"
}

listen "waiting sound" $WAIT_HZ $WAIT_MS $WAIT_LEVEL
wait_first=$first_ms
listen "IMA ADPCM sound" $IMA_HZ $IMA_MS $IMA_LEVEL
ima_first=$first_ms
lasted "IMA ADPCM sound" $IMA_MS
listen "MPEG Layer-3 sound" $MP3_HZ $MP3_MS $MP3_LEVEL
mp3_first=$first_ms
lasted "MPEG Layer-3 sound" $MP3_MS
listen "background sound" $BACK_HZ $BACK_MS $BACK_LEVEL
back_first=$first_ms

waited "waiting sound" $WAIT_MS $wait_first $ima_first
waited "IMA ADPCM sound" $IMA_MS $ima_first $mp3_first
waited "MPEG Layer-3 sound" $MP3_MS $mp3_first $back_first

echo "PASS: the PCM, IMA ADPCM and MPEG Layer-3 sounds and the background sound heard at their level; reading waited each waiting sound's length"
