#!/usr/bin/env bash
# Plays the built program under a virtual X display and takes screenshots of
# every screen and of scenes in each chapter, as a player sees them.
#   tools/screenshots.sh <path to lumieno> <output folder> [pages per shot...]
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
exe=$(readlink -f "$1")
out=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=(3 12 25)

display=:$((100 + RANDOM % 400))
config=$(mktemp -d)
cleanup() { kill "${pid:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$config"; }
trap cleanup EXIT
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Every chapter reached, fastest typing, so the shots come quickly.
mkdir -p "$config/lumieno"
printf '[setting]\nChapter_no=5\nChara_nm=%s\nMessage_speed=3\nMessage_type=0\nMessage_timer=3\nSound_use=0\n' \
    'ハル' > "$config/lumieno/lumieno.ini"

shot() { sleep "${2:-1}"; import -window root "$out/$1.png"; echo "$out/$1.png"; }
# Windows are centred on the 1024 x 768 screen.
title() { xdotool mousemove $((362 + $1)) $((234 + $2)) click 1; }
game_key() { xdotool key "$1"; sleep 0.4; }

"$exe" >/dev/null 2>&1 &
pid=$!
shot title 2
xdotool mousemove $((362 + 147)) $((234 + 155)); shot title-hover 0.5
title 261 288; shot version 1; xdotool key Return; sleep 0.5
title 44 288; shot profile 1
xdotool mousemove $((312 + 80)) $((134 + 444)) click 1; sleep 0.5  # CLOSE
title 147 155; shot chapter-select 1

# Without a window manager nothing can ask the game window to close, so each
# chapter is shot from a fresh start of the program.
kill "$pid"; wait "$pid" 2>/dev/null || true
for chapter in 1 2 3 4 5; do
    "$exe" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    title 147 155                                   # continue
    sleep 1
    title 150 $((88 + (chapter - 1) * 32 + 12))   # the chapter's button
    sleep 1
    done_pages=0
    for p in "${pages[@]}"; do
        while [ "$done_pages" -lt "$p" ]; do game_key Return; done_pages=$((done_pages + 1)); done
        shot "chapter$chapter-page$p" 0.8
    done
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
