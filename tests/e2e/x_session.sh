# Shared by the tests that drive the real program on a virtual X display:
# a private Xvfb, polling with deadlines, window lookup, screenshots and
# pixels. Source it; it sets up a temporary folder ($work) and a trap that
# ends every process the test started and removes that folder.

set -euo pipefail

# CTest reads this exit status as "skipped".
readonly SKIP=77

work=$(mktemp -d "${TMPDIR:-/tmp}/lumieno-e2e.XXXXXX")
xvfb_pid=""
app_pid=""
cover_pid=""
wm_pid=""

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${app_log:-}" ] && [ -s "$app_log" ]; then
        echo "--- the program's output ---" >&2
        cat "$app_log" >&2
    fi
    exit 1
}

note() { echo "-- $*"; }

end_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

# Installing writes the build folder's install manifest; install_into keeps
# the one of the developer's own last install, and cleanup puts it back.
manifest=""
restore_manifest() {
    [ -n "$manifest" ] || return 0
    if [ -f "$work/manifest.saved" ]; then
        cp "$work/manifest.saved" "$manifest"
    else
        rm -f "$manifest"
    fi
}

# A test may define after_test to undo changes of its own at exit.
cleanup() {
    end_process "$app_pid"
    end_process "$cover_pid"
    end_process "$wm_pid"
    end_process "$xvfb_pid"
    if declare -F after_test >/dev/null; then after_test || true; fi
    restore_manifest || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Installs the build as its package is built (cmake --install, the rules the
# Debian package is made from) into a prefix of the test's own:
# install_into <cmake> <build folder> <prefix>.
install_into() {
    manifest=$2/install_manifest.txt
    if [ -f "$manifest" ]; then cp "$manifest" "$work/manifest.saved"; fi
    "$1" --install "$2" --prefix "$3" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install failed"; }
}

# Layout of the program's windows, in pixels (15 twips to the pixel).
readonly TITLE_W=300 TITLE_H=300
readonly NEW_X=$((1800 / 15 + 885 / 30)) NEW_Y=$((1695 / 15 + 315 / 30)) # centre of pic_new
readonly END_X=$((1890 / 15 + 645 / 30)) END_Y=$((2670 / 15 + 330 / 30)) # centre of pic_end
readonly GAME_W=605 GAME_H=521

# Skips the test (status 77) when Xvfb or xdotool is missing; tools/test.sh
# installs both, so this only happens on a machine set up by hand.
have_display_tools() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null
}

need_display_tools() {
    local tool
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/deps.sh xvfb xdotool)"
            exit $SKIP
        fi
    done
    for tool in import convert; do
        command -v "$tool" >/dev/null || fail "$tool (ImageMagick) is not installed"
    done
}

# The same for the tests under a window manager: openbox and the tools that
# read where it put a window (x11-utils), and ImageMagick's compare.
need_window_manager_tools() {
    need_display_tools
    local tool
    for tool in openbox xprop xwininfo compare; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash tools/deps.sh openbox x11-utils)"
            exit $SKIP
        fi
    done
}

# Keeps a screenshot as <name> in the folder LUMIENO_E2E_SHOTS names, if any:
# keep_shot <name>.
keep_shot() {
    [ -z "${LUMIENO_E2E_SHOTS:-}" ] || {
        mkdir -p "$LUMIENO_E2E_SHOTS" && screenshot "$LUMIENO_E2E_SHOTS/$1"
    }
}

# wait_for <seconds> <what is awaited> <command...>: runs the command every
# 0.1 s until it succeeds; fails the test with the description on timeout.
# A check may leave what it saw in last_seen for that message.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    last_seen=""
    until "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            fail "timed out after ${seconds}s waiting for: $what${last_seen:+ (last seen: $last_seen)}"
        fi
        if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null && [ "${app_may_exit:-0}" != 1 ]; then
            fail "the program ended while waiting for: $what"
        fi
        sleep 0.1
    done
}

xdotool_quiet() { xdotool "$@" >/dev/null 2>&1; }

# Starts a private X server with one screen of the given size ("1024x768") and
# points DISPLAY at it.
start_xvfb() {
    local size=$1
    screen_size=$size
    # A display started before wrote this file too.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 10 "Xvfb to start" test -s "$work/display"
    export DISPLAY=":$(head -n1 "$work/display")"
    wait_for 10 "the X display $DISPLAY" xdotool_quiet getmouselocation
}

# Runs openbox on the display, as a desktop has a window manager, and waits
# until it manages it (xprop, from x11-utils). From then on window_origin
# reads where a window's client area is with xwininfo: under a window manager
# xdotool reports a window's place with the frame's offset added.
start_openbox() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for 10 "openbox to manage the display" wm_runs
    window_origin() {
        local info
        info=$(xwininfo -id "$1")
        origin_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
        origin_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    }
}

# The id of the visible window of the program with the given size, if there
# is exactly one such window.
window_of_size() {
    local width=$1 height=$2 id found=""
    for id in $(xdotool search --onlyvisible --class lumieno 2>/dev/null); do
        local WIDTH="" HEIGHT="" X="" Y="" SCREEN="" WINDOW=""
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        if [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ]; then
            [ -z "$found" ] || return 1
            found=$id
        fi
    done
    [ -n "$found" ] && echo "$found"
}

has_window_of_size() { window_of_size "$@" >/dev/null; }
lacks_window_of_size() { ! window_of_size "$@" >/dev/null; }

# Number of visible windows of the program.
window_count() {
    xdotool search --onlyvisible --class lumieno 2>/dev/null | wc -l
}

# Runs the program on the virtual display at scale 1, whatever the calling
# environment says (tools/test.sh exports the offscreen platform for the unit
# tests): run_on_display <settings folder> <program>.
readonly DISPLAY_ENVIRONMENT=(-u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS
    -u QT_ENABLE_HIGHDPI_SCALING QT_QPA_PLATFORM=xcb)
run_on_display() {
    local config=$1
    shift
    env "${DISPLAY_ENVIRONMENT[@]}" XDG_CONFIG_HOME="$config" "$@"
}
# The same in place of the calling (sub)shell, so that the pid of
# "(exec_on_display ...) &" is the program's own.
exec_on_display() {
    local config=$1
    shift
    exec env "${DISPLAY_ENVIRONMENT[@]}" XDG_CONFIG_HOME="$config" "$@"
}

# Starts the program on the virtual display from another working directory
# (it finds its folder itself), its output in $app_log:
# start_program <settings folder> <program>.
start_program() {
    app_log=$work/program.log
    (cd / && run_on_display "$1" "$2") >"$app_log" 2>&1 &
    app_pid=$!
}

# Sets origin_x and origin_y to the window's top-left corner on the screen.
window_origin() {
    local WIDTH="" HEIGHT="" SCREEN="" WINDOW=""
    eval "$(xdotool getwindowgeometry --shell "$1")"
    origin_x=$X
    origin_y=$Y
}

screenshot() {
    import -window root "$1" 2>/dev/null
}

# The colour of one pixel of a picture as six hex digits ("1E905A").
pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null
}

# Whether the game window's next-marker "▼" is on the screen, that is whether
# a page waits: next_marker_shown <game window>.
readonly NEXT_X=$((8700 / 15)) NEXT_Y=$((7500 / 15)) NEXT_W=17 NEXT_H=16 NEXT_COLOUR=215EDA
next_marker_shown() {
    local shot=$work/marker.png
    screenshot "$shot" || return 1
    window_origin "$1"
    convert "$shot" -crop "${NEXT_W}x${NEXT_H}+$((origin_x + NEXT_X))+$((origin_y + NEXT_Y))" +repage \
        -format %c histogram:info: 2>/dev/null | grep -qi "#$NEXT_COLOUR"
}

# The visible window of the program with exactly this title, if any.
window_titled() {
    local id
    for id in $(xdotool search --onlyvisible --class lumieno 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id" && return 0
    done
    return 1
}
has_window_titled() { window_titled "$1" >/dev/null; }

# Whether the scene of the game window shows one colour ("1E905A") at its
# corners and in its middle: scene_is <game window> <colour>.
scene_is() {
    local window=$1 colour=$2 shot=$work/scene.png point x y seen
    local inset=2 # the scene inside its sunken border
    screenshot "$shot" || return 1
    window_origin "$window"
    for point in 0,0 300,200 599,395; do
        x=$((origin_x + inset + ${point%,*}))
        y=$((origin_y + inset + ${point#*,}))
        seen=$(pixel "$shot" $x $y)
        [ "$seen" = "$colour" ] || { last_seen="#$seen at scene point $point"; return 1; }
    done
}

# Clicks at a point given relative to a window's top-left corner.
click_in() {
    local window=$1 x=$2 y=$3
    window_origin "$window"
    xdotool mousemove --sync $((origin_x + x)) $((origin_y + y)) click 1
}

# Ends the program through the end button of its title screen and expects
# exit status 0: end_program <title window> <what the program is>.
end_program() {
    app_may_exit=1
    click_in "$1" $END_X $END_Y
    wait_for 10 "$2 to end after a click on the end button" bash -c "! kill -0 $app_pid 2>/dev/null"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    app_may_exit=0
    [ "$status" -eq 0 ] || fail "$2 ended with status $status, not 0"
}

# The visible window of the given size of one process, other than the one
# given last if any (the settings dialog is as large as the title screen):
# window_of <pid> <width> <height> [<window to pass over>].
window_of() {
    local pid=$1 width=$2 height=$3 except=${4:-} id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$id" != "$except" ] || continue
        local WIDTH="" HEIGHT="" X="" Y="" SCREEN="" WINDOW=""
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        if [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
has_window_of() { window_of "$@" >/dev/null; }

# The game window's client area as a picture: window_picture <file>, of the
# window $game_window (under a window manager: window_origin reads the
# client area's place).
window_picture() {
    local shot=$work/whole.png
    screenshot "$shot" || return 1
    window_origin "$game_window"
    convert "$shot" -crop "${GAME_W}x${GAME_H}+$origin_x+$origin_y" +repage "$1"
}
# Whether two pictures are the same to the pixel; the count of pixels that
# differ in last_seen.
same_picture() {
    last_seen=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$last_seen" = 0 ]
}
window_picture_is() { window_picture "$work/now.png" && same_picture "$work/now.png" "$1"; }

# Starts the program of the game in $game from another working directory,
# its pid in app_pid, and waits for its title screen: its window in $title.
start_game_program() {
    app_log=$work/program.log
    (cd / && exec_on_display "$work/config" "$game/lumieno") >"$app_log" 2>&1 &
    app_pid=$!
    wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
    title=$(window_of_size $TITLE_W $TITLE_H)
}

# Kills the program (SIGKILL), as a crash or a power cut would end it.
kill_program() {
    app_may_exit=1
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    app_may_exit=0
}

# A game of the test's own in $work/game, with a copy of the program and the
# given prologue (code page 932, CR LF): make_game <program> <printf format>.
make_game() {
    game=$work/game
    mkdir -p "$game/dat" "$game/img" "$game/snd"
    cp "$1" "$game/lumieno"
    # The module that speaks to a Wayland compositor sits beside the program.
    if [ -f "$(dirname "$1")/lumieno_wayland.so" ]; then
        cp "$(dirname "$1")/lumieno_wayland.so" "$game/"
    fi
    # shellcheck disable=SC2059
    printf "$2" >"$game/dat/p00"
}

# A window of another program over the whole screen, holding the focus, as a
# player's other work would be: cover_screen <window of the program> waits
# until it hides that window.
readonly COVER=204060
cover_screen() {
    display -geometry "$screen_size+0+0" -size "$screen_size" "xc:#$COVER" >/dev/null 2>&1 &
    cover_pid=$!
    wait_for 10 "the covering window" covered "$1"
    local cover
    cover=$(xdotool search --onlyvisible --name 'ImageMagick' | head -n1)
    xdotool windowfocus --sync "$cover" 2>/dev/null || xdotool windowfocus "$cover"
}
uncover() {
    end_process "$cover_pid"
    cover_pid=""
}

# Whether the screen shows a colour at a point of a window:
# window_shows <window> <x> <y> <six hex digits>.
window_shows() {
    local shot=$work/point.png
    screenshot "$shot" || return 1
    window_origin "$1"
    local colour
    colour=$(pixel "$shot" $((origin_x + $2)) $((origin_y + $3)))
    last_seen="#$colour"
    [ "$colour" = "$4" ]
}

# Whether the window's top-left corner shows the covering colour.
covered() { window_shows "$1" 20 20 "$COVER"; }

# Whether the window is raised over the cover and has the focus.
in_front() {
    ! covered "$1" || return 1
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    last_seen="$last_seen, focus on $focus, window $1"
    [ "$focus" = "$1" ]
}

# A second start of a player that is running: second_start_ends <what> <pid of
# the first> <command...> runs the command from / and expects it to end within
# a few seconds with status 0 (having brought the first to the front), the
# first still running.
readonly SECOND_START_LIMIT=5 # seconds
second_start_ends() {
    local what=$1 first=$2
    shift 2
    local started=$SECONDS status=0
    (cd / && "$@") >"$work/second.log" 2>&1 &
    local second=$!
    local deadline=$((SECONDS + SECOND_START_LIMIT))
    while kill -0 "$second" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            end_process "$second"
            fail "the second start did not end within ${SECOND_START_LIMIT}s ($what)"
        fi
        sleep 0.1
    done
    wait "$second" || status=$?
    [ "$status" -eq 0 ] || fail "the second start ended with status $status ($what): $(cat "$work/second.log")"
    note "the second start ended after $((SECONDS - started))s"
    kill -0 "$first" 2>/dev/null || fail "the first player is gone after the second start ($what)"
}
