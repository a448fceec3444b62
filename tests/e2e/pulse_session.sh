# A PulseAudio server of the test's own, for the tests that listen to what
# the real program plays: its own runtime, state and config folders and
# socket, no default script and no D-Bus, so that it never meets a user's
# sound server, and one null sink whose monitor the test records. Without
# rewinds the recording follows the sink's real timeline. Source it after
# x_session.sh.

readonly PULSE_TEST_SINK=lumieno_test

# start_pulse <sample rate>: starts the server in $work/pulse and waits until
# it answers; every client of the test talks to it only from then on
# (PULSE_SERVER, PULSE_CLIENTCONFIG, PULSE_SINK are exported). Sets pulse_pid
# (for the test's after_test to end) and pulse_config, the XDG_CONFIG_HOME
# its own tools (pactl, parec) are to run with.
start_pulse() {
    local rate=$1
    pulse=$work/pulse
    mkdir -p -m 700 "$pulse/runtime" "$pulse/home" "$pulse/client"
    local socket=$pulse/runtime/native
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$pulse/home" \
        XDG_CONFIG_HOME="$pulse/home/.config" XDG_RUNTIME_DIR="$pulse/runtime" \
        PULSE_RUNTIME_PATH="$pulse/runtime/pulse" PULSE_STATE_PATH="$pulse/state" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        -L "module-null-sink sink_name=$PULSE_TEST_SINK rate=$rate channels=2 norewinds=1" \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" >"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    pulse_config=$pulse/client
    echo "autospawn = no" >"$pulse/client.conf"
    export PULSE_SERVER="unix:$socket" PULSE_CLIENTCONFIG="$pulse/client.conf"
    export PULSE_SINK=$PULSE_TEST_SINK
    pulse_answers() {
        XDG_CONFIG_HOME="$pulse_config" pactl info >/dev/null 2>&1 ||
            { last_seen=$(tail -n 3 "$work/pulse.log" | tr '\n' ' '); return 1; }
    }
    wait_for 10 "the test's PulseAudio server" pulse_answers
    note "PulseAudio on $socket"
}

# record_monitor <rate> <file>: records the sink's monitor, mono 16-bit, into
# the file from now on; sets record_pid.
record_monitor() {
    XDG_CONFIG_HOME="$pulse_config" parec --device=$PULSE_TEST_SINK.monitor --latency-msec=10 \
        --format=s16le --rate="$1" --channels=1 >"$2" 2>"$work/parec.log" &
    record_pid=$!
}
