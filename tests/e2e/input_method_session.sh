# Shared by the tests that type Japanese through an input method: a private
# session bus, a private store for GLib's settings (its keyfile backend, so
# that no dconf of the user's is read or written) and a private ibus daemon
# with its anthy engine set to hiragana, all in the test's own folder. Qt's
# programs started after start_input_method take their input through it
# (QT_IM_MODULE=ibus). Source it after x_session.sh.

bus_pid=""
ibus_pid=""

# Skips the test (status 77) when ibus, its anthy engine or Qt's ibus input
# context is missing.
need_input_method_tools() {
    local tool
    for tool in ibus-daemon ibus dbus-daemon; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/deps.sh ibus ibus-anthy dbus-daemon)"
            exit $SKIP
        fi
    done
    if [ ! -f /usr/share/ibus/component/anthy.xml ]; then
        echo "SKIP: ibus's anthy engine is not installed (bash tools/deps.sh ibus-anthy)"
        exit $SKIP
    fi
    if ! ls /usr/lib/*/qt6/plugins/platforminputcontexts/libibusplatforminputcontextplugin.so \
        >/dev/null 2>&1; then
        echo "SKIP: Qt's ibus input context is not installed"
        exit $SKIP
    fi
}

end_input_method() {
    end_process "$ibus_pid"
    ibus_pid=""
    end_process "$bus_pid"
    bus_pid=""
}

# Starts the session bus and ibus with anthy, in hiragana:
# start_input_method <settings folder> [env arguments...]. The settings
# folder is the program's own XDG_CONFIG_HOME: Qt's ibus input context finds
# the daemon's address in a file there, named after the display, which the
# env arguments give as the program will see it (the X display, or the
# Wayland compositor without one).
start_input_method() {
    local config=$1
    shift
    local display=(env "$@")
    mkdir -p "$config/glib-2.0/settings" "$work/ime-cache"
    cat >"$config/glib-2.0/settings/keyfile" <<'SETTINGS'
[org/freedesktop/ibus/engine/anthy/common]
input-mode=0
SETTINGS
    export XDG_CONFIG_HOME=$config XDG_CACHE_HOME=$work/ime-cache GSETTINGS_BACKEND=keyfile
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR=$work/runtime
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
    fi
    rm -f "$work/bus-address"
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" \
        >"$work/bus.log" 2>&1 &
    bus_pid=$!
    wait_for 10 "the session bus" test -s "$work/bus-address"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
    # The anthy engine is a Python program of Debian's: it needs Debian's
    # python3 with its GObject bindings, whatever python3 comes first on the
    # PATH. No panel and no settings service: the engine is chosen below.
    PATH=/usr/bin:/bin:$PATH "${display[@]}" ibus-daemon --panel=disable \
        --emoji-extension=disable --config=disable --verbose >"$work/ibus.log" 2>&1 &
    ibus_pid=$!
    app_log=$work/ibus.log
    takes_anthy() {
        "${display[@]}" ibus engine anthy >/dev/null 2>&1
        [ "$("${display[@]}" ibus engine 2>/dev/null)" = anthy ]
    }
    wait_for 20 "ibus to take anthy" takes_anthy
    export QT_IM_MODULE=ibus
}
