#!/usr/bin/env bash
# The player natively on Wayland, on a private weston (pixman renderer, a
# 1280 x 800 output at scale 1), against a minimal Qt Widgets program:
#
# - start-up: from starting each program to the first picture it hands the
#   compositor (its first wl_surface.commit with a buffer, as Qt's own
#   WAYLAND_DEBUG trace stamps it), the title screen for the player and the
#   300 x 300 window for the minimal one, in turns, with a fresh settings
#   folder each time; the medians, least and most, and their ratio;
# - memory: the player's resident memory at the demo game's first waiting
#   page, a new game started from the title with a click through a weston
#   nested in a private Xvfb.
#
# Run by hand from an optimised build; a report, never a failure (the
# machines it runs on are shared).
#
#   wayland_bench.sh [ROUNDS] [PLAYER] [MINIMAL]
#   (default: 9 rounds, build/test-release/out/lumieno and its
#   lumieno_minimal_window)

here=$(cd "$(dirname "$0")" && pwd)
rounds=${1:-9}
player=$(realpath "${2:-$here/../build/test-release/out/lumieno}")
minimal=$(realpath "${3:-$(dirname "$player")/lumieno_minimal_window}")
# shellcheck source=../tests/e2e/x_session.sh
source "$here/../tests/e2e/x_session.sh"
# shellcheck source=../tests/e2e/wayland_session.sh
source "$here/../tests/e2e/wayland_session.sh"
after_test() { weston_cleanup; }
need_wayland_tools
[ -x "$player" ] || fail "no player at $player"
[ -x "$minimal" ] || fail "no minimal window at $minimal"

# Microseconds as WAYLAND_DEBUG stamps them: the real-time clock, in an
# unsigned 32-bit count.
stamp_now() { echo $((($(date +%s%N) / 1000) % 4294967296)); }

# Milliseconds from the start of a program to its first frame:
# first_frame_ms <program>.
first_frame_ms() {
    rm -rf "$work/config"
    mkdir -p "$work/config"
    local started frame pid trace=$work/trace
    rm -f "$trace"
    mkfifo "$trace"
    started=$(stamp_now)
    (cd / && WAYLAND_DEBUG=client exec env "${WAYLAND_ENVIRONMENT[@]}" \
        XDG_CONFIG_HOME="$work/config" "$1") 2>"$trace" >/dev/null &
    pid=$!
    # Read line by line as it comes (mawk would wait for a block).
    local line attached=0
    frame=""
    while IFS= read -r line; do
        [[ $line == *"attach(wl_buffer"* ]] && attached=1
        if [ "$attached" = 1 ] && [[ $line =~ ^\[\ *([0-9]+)\.([0-9]+)\].*wl_surface@[0-9]+\.commit\(\) ]]; then
            frame=$((10#${BASH_REMATCH[1]} * 1000 + 10#${BASH_REMATCH[2]}))
            break
        fi
    done <"$trace"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$frame" ] || fail "$1 drew no frame"
    local elapsed=$((frame - started))
    [ "$elapsed" -ge 0 ] || elapsed=$((elapsed + 4294967296))
    echo "scale=1; $elapsed / 1000" | bc
}

summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f (least %.1f, most %.1f)", m, v[1], v[NR] }'
}
box_is_title() { wayland_shot "$work/shot.png" && box_is "$work/shot.png" "$TITLE_W" "$TITLE_H"; }
marker_on_screen() {
    local colours
    wayland_shot "$work/shot.png" || return 1
    colours=$(convert "$work/shot.png" -format %c histogram:info: 2>/dev/null) || return 1
    grep -qi "#$NEXT_COLOUR" <<<"$colours"
}
median_of() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== Wayland: weston $(weston --version | cut -d' ' -f2), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
start_weston headless 1280x800 1
: >"$work/player.times"
: >"$work/minimal.times"
for _ in $(seq "$rounds"); do
    first_frame_ms "$minimal" >>"$work/minimal.times"
    first_frame_ms "$player" >>"$work/player.times"
done
player_ms=$(median_of <"$work/player.times")
minimal_ms=$(median_of <"$work/minimal.times")
echo "Start-up to the first frame, ms over $rounds rounds: lumieno $(summary <"$work/player.times"), minimal window $(summary <"$work/minimal.times"), ratio $(echo "scale=2; $player_ms / $minimal_ms" | bc)"
end_weston

# Memory at the first waiting page, through a nested weston.
start_xvfb 1280x800
start_weston nested 1280x800 1
park_pointer
: >"$work/rss"
: >"$work/gl"
for _ in $(seq 3); do
    rm -rf "$work/config"
    mkdir -p "$work/config"
    start_wayland_program "$work/config" "$player"
    wait_for 20 "the title" box_is_title
    nested_click $((box_x + NEW_X)) $((box_y + NEW_Y))
    park_pointer
    wait_for 20 "the first page to wait" marker_on_screen
    awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' "/proc/$app_pid/status" >>"$work/rss"
    # Of it, what Qt's OpenGL integration of its Wayland windows brings in
    # (the EGL loader and the driver, Mesa's software one here) though the
    # program never draws with OpenGL: Qt 6.4 draws window decorations only
    # with an integration loaded.
    awk '/^[0-9a-f]+-[0-9a-f]+ / { gl = ($6 ~ /(dri|LLVM|EGL|gbm|glapi|GLdispatch|drm|elf|z3|sensors)/) }
         gl && /^Rss:/ { kb += $2 } END { printf "%.1f\n", kb / 1024 }' "/proc/$app_pid/smaps" >>"$work/gl"
    end_process "$app_pid"
    app_pid=""
done
echo "Resident memory at the first waiting page, MB over 3 rounds: $(summary <"$work/rss"); of it the OpenGL driver's libraries $(summary <"$work/gl")"
