#!/usr/bin/env bash
# Plays a chapter of the test's own with the real program on a virtual X
# display and listens to what comes out: a PulseAudio server of the test's own
# with a null sink, whose monitor is recorded. The chapter plays a waiting
# sound (command "1", a 1000 Hz tone of known length and level) and then a
# background sound (command "2", a 2500 Hz tone at another level). Checks that
# both are heard at their level and that the background sound begins the
# waiting sound's length after the waiting sound began: reading waited for it.
#
#   real_sound_test.sh <lumieno executable> <lumieno_sound.so>
#
# Exits 77 (skipped) when PulseAudio, its tools, sox, Xvfb or xdotool are not
# installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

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
readonly WAIT_HZ=1000 WAIT_MS=700 WAIT_LEVEL=0.5       # the waiting sound
readonly BACK_HZ=2500 BACK_MS=500 BACK_LEVEL=0.25      # the background sound
readonly TOLERANCE_MS=50
# A sine's RMS is its peak over the square root of two; the level heard may
# differ from the file's by 1 dB either way.
readonly LEVEL_TOLERANCE_DB=1

# --- a PulseAudio server of the test's own -------------------------------------
# Its own runtime, state and config folders and socket, no default script and
# no D-Bus, so it never meets a user's sound server; one null sink, whose
# monitor is recorded. Without rewinds the recording follows the sink's real
# timeline.
pulse=$work/pulse
mkdir -p -m 700 "$pulse/runtime" "$pulse/home" "$pulse/client"
socket=$pulse/runtime/native
pulse_pid=""
record_pid=""
after_test() {
    end_process "$record_pid"
    end_process "$pulse_pid"
}
env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$pulse/home" XDG_CONFIG_HOME="$pulse/home/.config" \
    XDG_RUNTIME_DIR="$pulse/runtime" PULSE_RUNTIME_PATH="$pulse/runtime/pulse" \
    PULSE_STATE_PATH="$pulse/state" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=lumieno_test rate=$RATE channels=2 norewinds=1" \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" >"$work/pulse.log" 2>&1 &
pulse_pid=$!
echo "autospawn = no" >"$pulse/client.conf"
# Every client of the test talks to that server only.
export PULSE_SERVER="unix:$socket" PULSE_CLIENTCONFIG="$pulse/client.conf" PULSE_SINK=lumieno_test
pulse_answers() {
    XDG_CONFIG_HOME="$pulse/client" pactl info >/dev/null 2>&1 ||
        { last_seen=$(tail -n 3 "$work/pulse.log" | tr '\n' ' '); return 1; }
}
wait_for 10 "the test's PulseAudio server" pulse_answers
note "PulseAudio on $socket"

# --- the game --------------------------------------------------------------------
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
cp "$program" "$game/lumieno"
cp "$module" "$game/lumieno_sound.so"
tone() { # tone <file> <Hz> <ms> <level>
    sox -n -r $RATE -b 16 -c 1 "$1" synth "$(awk -v ms="$3" 'BEGIN { print ms / 1000 }')" \
        sine "$2" vol "$4" || fail "could not make $1"
}
tone "$game/snd/wait.wav" $WAIT_HZ $WAIT_MS $WAIT_LEVEL
tone "$game/snd/back.wav" $BACK_HZ $BACK_MS $BACK_LEVEL
# The prologue, CR LF: the waiting sound, the background sound, a timed wait
# that lets it play out, and a page that waits for the player.
printf '1,wait.wav\r\n2,back.wav\r\n0,2\r\n8,2,,listening\r\n' >"$game/dat/p00"

# --- record, play ------------------------------------------------------------------
recording=$work/monitor.raw
XDG_CONFIG_HOME="$pulse/client" parec --device=lumieno_test.monitor --latency-msec=10 \
    --format=s16le --rate=$RATE --channels=1 >"$recording" 2>"$work/parec.log" &
record_pid=$!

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
read -r wait_first wait_last < <(heard $WAIT_HZ $WAIT_LEVEL)
read -r back_first back_last < <(heard $BACK_HZ $BACK_LEVEL)
[ "$wait_first" != - ] || fail "the waiting sound was not heard"

ms() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }'; }
# rms <from second>: the RMS amplitude of 200 ms of the recording.
rms() {
    sox "$work/heard.wav" -n trim "$1" 0.2 stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'
}
db_off() { # db_off <RMS heard> <peak level of the file>
    awk -v r="$1" -v p="$2" 'BEGIN { printf "%.2f", 20 * log(r / (p / sqrt(2))) / log(10) }'
}
gap=$(($(ms "$back_first") - $(ms "$wait_first")))
wait_rms=$(rms "$(awk -v s="$wait_first" 'BEGIN { print s + 0.02 }')")
back_rms=$(rms "$(awk -v s="$back_first" 'BEGIN { print s + 0.02 }')")
wait_db=$(db_off "$wait_rms" $WAIT_LEVEL)
back_db=$(db_off "$back_rms" $BACK_LEVEL)
note "waiting sound ($WAIT_MS ms, $WAIT_HZ Hz): heard from $(ms "$wait_first") to $(ms "$wait_last") ms, RMS $wait_rms ($wait_db dB from the file)"
note "background sound ($BACK_MS ms, $BACK_HZ Hz): heard from $(ms "$back_first") to $(ms "$back_last") ms, RMS $back_rms ($back_db dB from the file)"
note "onset to onset: $gap ms (the waiting sound is $WAIT_MS ms long)"

within_db() { awk -v d="$1" -v t=$LEVEL_TOLERANCE_DB 'BEGIN { exit !(d <= t && d >= -t) }'; }
within_db "$wait_db" || fail "the waiting sound is heard $wait_db dB from its level"
within_db "$back_db" || fail "the background sound is heard $back_db dB from its level"
[ $((gap - WAIT_MS)) -le $TOLERANCE_MS ] && [ $((WAIT_MS - gap)) -le $TOLERANCE_MS ] ||
    fail "the background sound began $gap ms after the waiting sound, not its length $WAIT_MS ms" \
        "(within $TOLERANCE_MS ms): reading did not wait for the waiting sound's end"

echo "PASS: both sounds heard at their level; reading waited $gap ms for the $WAIT_MS ms waiting sound"
