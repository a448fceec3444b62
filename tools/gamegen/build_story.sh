#!/usr/bin/env bash
# Converts the story sources tools/story/pNN.txt (UTF-8, LF) into the scenario
# files game/dat/pNN (code page 932, CR LF) that the player reads.
# iconv stops with an error on any character code page 932 cannot hold.
# Usage: build_story.sh [repo-root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
mkdir -p "$root/game/dat"
for src in "$root"/tools/story/p0[0-5].txt; do
    name="$(basename "$src" .txt)"
    out="$root/game/dat/$name"
    iconv -f UTF-8 -t CP932 "$src" | sed 's/$/\r/' > "$out.tmp"
    mv "$out.tmp" "$out"
    echo "story: $name"
done
