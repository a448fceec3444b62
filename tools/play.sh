#!/usr/bin/env bash
# Builds lumieno and lumieno-check into build/release/out/, beside the demo
# game, and starts the player: on the demo game, or on the game folder given
# (tools/play.sh ~/games/mygame).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUMIENO_BUILD_TESTS=OFF -DLUMIENO_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)" --target lumieno lumieno-check lumieno_game_data
exec build/release/out/lumieno "$@"
