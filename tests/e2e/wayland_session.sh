# Shared by the tests that run the real program natively on a Wayland
# compositor: a private weston (Debian's), on its headless backend or nested
# on a private Xvfb through its X11 backend (so that xdotool's keys and clicks
# reach it), with the pixman renderer, its own runtime folder and socket, and
# screenshots through weston-screenshooter (weston runs with --debug for it).
# Source it after x_session.sh.

weston_pid=""
# The desktop's colour, so that the program's windows stand out on the
# screenshots; no panel, no animations.
readonly DESKTOP=204060
readonly DESKTOP_ARGB=0xff$DESKTOP

# LUMIENO_E2E_SHOTS=<folder> keeps a test's screenshots there:
# keep <file> <name there>.
shots=${LUMIENO_E2E_SHOTS:-}
keep() { [ -z "$shots" ] || { mkdir -p "$shots" && cp "$1" "$shots/$2"; }; }

# Skips the test (status 77) when weston or Qt's Wayland platform is missing;
# tools/test.sh installs both.
need_wayland_tools() {
    local tool
    for tool in weston weston-screenshooter; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/deps.sh weston)"
            exit $SKIP
        fi
    done
    if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
        echo "SKIP: Qt's Wayland platform is not installed (bash tools/deps.sh qt6-wayland)"
        exit $SKIP
    fi
    command -v convert >/dev/null || fail "convert (ImageMagick) is not installed"
}

end_weston() {
    end_process "$weston_pid"
    weston_pid=""
}
weston_cleanup() {
    end_process "${app_pid:-}"
    end_weston
}

# Starts weston: start_weston <backend> <logical width>x<height> <scale>, the
# backend "headless" or "nested" (on the X display of start_xvfb, which must
# be the size times the scale), the scale kept in $output_scale. Its socket
# is $WAYLAND_DISPLAY in $XDG_RUNTIME_DIR, both exported and the test's own.
start_weston() {
    local backend=$1 size=$2 scale=$3
    local width=${size%x*} height=${size#*x}
    screen_width=$((width * scale))
    screen_height=$((height * scale))
    output_scale=$scale
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=wayland-lumieno
    cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-color=$DESKTOP_ARGB
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
    local options=(--use-pixman --width="$width" --height="$height" --scale="$scale"
        --socket="$WAYLAND_DISPLAY" --debug --config="$work/weston.ini" --log="$work/weston.log")
    case $backend in
    headless) options=(--backend=headless-backend.so "${options[@]}") ;;
    nested) options=(--backend=x11-backend.so "${options[@]}") ;;
    *) fail "no weston backend $backend" ;;
    esac
    weston "${options[@]}" >"$work/weston.out" 2>&1 &
    weston_pid=$!
    # What weston says goes with the program's output if the test fails.
    app_log=$work/weston.log
    wait_for 20 "weston to listen on $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    # The desktop is drawn once the shell's client has started.
    wait_for 20 "weston's desktop" desktop_shown
}

# A screenshot of weston's output, in device pixels: wayland_shot <file>.
wayland_shot() {
    local folder=$work/shooter
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && weston-screenshooter) >/dev/null 2>&1 || return 1
    local taken
    taken=$(ls "$folder"/*.png 2>/dev/null | head -n1)
    [ -n "$taken" ] && mv "$taken" "$1"
}

desktop_shown() {
    local shot=$work/desktop.png
    wayland_shot "$shot" || return 1
    # Clear of the pointer, which a nested weston first puts at the origin.
    [ "$(pixel "$shot" $((screen_width - 40)) 40)" = "$DESKTOP" ]
}

# The nested pointer stands parked at the output's right edge, in a band
# that the boxes below leave out.
readonly POINTER_BAND=64
# Where the program's windows stand on the output: the box around everything
# that is not the desktop, in device pixels, set as box_w, box_h, box_x and
# box_y; false when the desktop is bare: windows_box <screenshot>.
windows_box() {
    local geometry
    geometry=$(convert "$1" -crop "$((screen_width - POINTER_BAND))x${screen_height}+0+0" +repage \
        -fuzz 2% -trim -format '%w %h %X %Y' info: 2>/dev/null) || return 1
    read -r box_w box_h box_x box_y <<<"$geometry"
    box_x=${box_x#+}
    box_y=${box_y#+}
    last_seen="${box_w}x${box_h}+${box_x}+${box_y}"
    # A bare desktop trims to one pixel.
    [ "$box_w" -gt 1 ]
}

# Qt's own title bar and frame (the decoration it draws where the compositor
# draws none), light grey: the box around them, in device pixels, set as
# box_w, box_h, box_x and box_y; false when no window has one:
# decoration_box <screenshot>.
readonly DECORATION_COLOUR=EFEFEF
decoration_box() {
    local geometry
    geometry=$(convert "$1" -fill black +opaque "#$DECORATION_COLOUR" -trim \
        -format '%w %h %X %Y' info: 2>/dev/null) || return 1
    read -r box_w box_h box_x box_y <<<"$geometry"
    box_x=${box_x#+}
    box_y=${box_y#+}
    last_seen="${box_w}x${box_h}+${box_x}+${box_y}"
    [ "$box_w" -gt 1 ]
}
# Where that title bar's maximize button stands, in logical pixels from the
# decoration's upper right corner.
readonly MAXIMIZE_FROM_RIGHT=40 MAXIMIZE_FROM_TOP=15

# The box around what is not black, for full screen: content_box <screenshot>.
content_box() {
    local geometry
    geometry=$(convert "$1" -crop "$((screen_width - POINTER_BAND))x${screen_height}+0+0" +repage \
        -fuzz 3% -trim -format '%w %h %X %Y' info: 2>/dev/null) || return 1
    read -r box_w box_h box_x box_y <<<"$geometry"
    box_x=${box_x#+}
    box_y=${box_y#+}
    last_seen="${box_w}x${box_h}+${box_x}+${box_y}"
}

# Whether the screenshot shows exactly one box of the given device size
# (within a pixel): box_is <screenshot> <width> <height>.
box_is() {
    windows_box "$1" || return 1
    [ $((box_w - $2)) -ge -1 ] && [ $((box_w - $2)) -le 1 ] &&
        [ $((box_h - $3)) -ge -1 ] && [ $((box_h - $3)) -le 1 ]
}

# Whether a page waits: its ▼, at any scale; at least half of it, as the
# message box's button shows a few pixels of the same blue. The screenshot
# is left in $shot.
marker_shown() {
    wayland_shot "$shot" || return 1
    local colours count
    colours=$(convert "$shot" -format %c histogram:info: 2>/dev/null) || return 1
    count=$(sed -n "s/^ *\([0-9]*\):.*#$NEXT_COLOUR.*/\1/Ip" <<<"$colours")
    last_seen="${count:-no} pixels of the ▼'s blue"
    [ "${count:-0}" -ge $((NEXT_W * NEXT_H * output_scale * output_scale / 4)) ]
}

# Runs the program natively on the compositor, whatever the calling
# environment says: wayland_program <settings folder> <program> [args...].
readonly WAYLAND_ENVIRONMENT=(-u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS
    -u QT_ENABLE_HIGHDPI_SCALING -u DISPLAY QT_QPA_PLATFORM=wayland)
wayland_program() {
    local config=$1
    shift
    env "${WAYLAND_ENVIRONMENT[@]}" XDG_CONFIG_HOME="$config" "$@"
}

# Starts it from another working directory, its output in $app_log (and the
# Wayland requests it makes in $protocol_log, WAYLAND_DEBUG's): start_wayland_program
# <settings folder> <program> [args...].
start_wayland_program() {
    app_log=$work/program.log
    protocol_log=$work/protocol.log
    local config=$1
    shift
    # exec: the pid is the program's own, for the kills.
    (cd / && WAYLAND_DEBUG=client exec env "${WAYLAND_ENVIRONMENT[@]}" XDG_CONFIG_HOME="$config" \
        "$@") >"$app_log" 2>"$protocol_log" &
    app_pid=$!
}

# Nested: keys go to weston's window on the X display, which hands them to
# the window with the focus. Weston's X11 backend moves its pointer by the
# X pointer's steps, so it is first taken to the corner, where both agree.
nested_click() {
    xdotool mousemove 0 0
    sleep 0.2
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
}
nested_key() { xdotool key "$@"; }
# The pointer out of the way, in the band the boxes leave out.
park_pointer() {
    xdotool mousemove 0 0
    sleep 0.2
    xdotool mousemove "$((screen_width - 1))" "$((screen_height / 2))"
    sleep 0.2
}
