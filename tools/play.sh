#!/usr/bin/env bash
# Builds lumieno and starts the demo game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUMIENO_BUILD_TESTS=OFF -DLUMIENO_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)" --target lumieno lumieno_game_data
exec build/release/out/lumieno
