# Shared by the tests that listen to the real program: a PulseAudio server of
# the test's own with one null sink, and a recording of that sink's monitor.
# Source it after x_session.sh; it needs $work and sets after_test.
#
# Its own runtime, state and config folders and socket, no default script and
# no D-Bus, so it never meets a user's sound server; one null sink, whose
# monitor is recorded. Without rewinds the recording follows the sink's real
# timeline.

readonly RATE=44100

# Skips the test (status 77) when PulseAudio, its tools or sox are missing.
need_sound_tools() {
    local tool
    for tool in pulseaudio pactl parec sox; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/deps.sh pulseaudio pulseaudio-utils sox)"
            exit $SKIP
        fi
    done
}

# The command line of a listening test, <lumieno> <lumieno_sound.so>: sets
# program and module, and skips the test without the tools it needs.
take_sound_test_arguments() {
    local usage="usage: $(basename "$0") <lumieno> <lumieno_sound.so>"
    program=${1:?$usage}
    module=${2:?$usage}
    [ -x "$program" ] || fail "no program at $program"
    [ -f "$module" ] || fail "no sound module at $module"
    need_sound_tools
    need_display_tools
}

# A game of the test's own in $work/game, with the program and its sound
# module, and a settings folder for it in $work/config.
make_sound_game() {
    game=$work/game
    mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config"
    cp "$program" "$game/lumieno"
    cp "$module" "$game/lumieno_sound.so"
}

pulse=$work/pulse
pulse_pid=""
record_pid=""
after_test() {
    end_process "$record_pid"
    end_process "$pulse_pid"
}

# Starts the server and points every client of the test at it.
start_pulse() {
    mkdir -p -m 700 "$pulse/runtime" "$pulse/home" "$pulse/client"
    local socket=$pulse/runtime/native
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$pulse/home" XDG_CONFIG_HOME="$pulse/home/.config" \
        XDG_RUNTIME_DIR="$pulse/runtime" PULSE_RUNTIME_PATH="$pulse/runtime/pulse" \
        PULSE_STATE_PATH="$pulse/state" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        -L "module-null-sink sink_name=lumieno_test rate=$RATE channels=2 norewinds=1" \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" >"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    echo "autospawn = no" >"$pulse/client.conf"
    export PULSE_SERVER="unix:$socket" PULSE_CLIENTCONFIG="$pulse/client.conf" PULSE_SINK=lumieno_test
    pulse_answers() {
        XDG_CONFIG_HOME="$pulse/client" pactl info >/dev/null 2>&1 ||
            { last_seen=$(tail -n 3 "$work/pulse.log" | tr '\n' ' '); return 1; }
    }
    wait_for 10 "the test's PulseAudio server" pulse_answers
    note "PulseAudio on $socket"
}

# Records the sink's monitor, mono, into $recording.
recording=$work/monitor.raw
start_recording() {
    XDG_CONFIG_HOME="$pulse/client" parec --device=lumieno_test.monitor --latency-msec=10 \
        --format=s16le --rate=$RATE --channels=1 >"$recording" 2>"$work/parec.log" &
    record_pid=$!
}

# The recording so far, whole samples only, as $work/heard.wav.
as_wav() {
    local bytes
    bytes=$(stat -c %s "$recording")
    head -c $((bytes / 2 * 2)) "$recording" |
        sox -t raw -r $RATE -e signed-integer -b 16 -c 1 - -t wav "$work/heard.wav"
}

# heard <Hz> <level> [from second]: the first and last second at which the
# tone, filtered out of the recording (from the given second on), stands above
# half its level ("- -" when never).
heard() {
    sox "$work/heard.wav" -t dat - trim "${3:-0}" sinc $(($1 * 8 / 10))-$(($1 * 12 / 10)) 2>/dev/null |
        awk -v limit="$2" -v from="${3:-0}" '!/^;/ { a = $2 < 0 ? -$2 : $2; if (a > limit / 2) { if (first == "") first = $1 + from; last = $1 + from } }
            END { if (first == "") print "- -"; else print first, last }'
}

# The length of the recording so far, in seconds.
recorded_seconds() { soxi -D "$work/heard.wav"; }
