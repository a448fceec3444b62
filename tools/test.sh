#!/usr/bin/env bash
# Builds lumieno with its tests and runs every test headless: the unit tests on
# Qt's offscreen platform, the tests of the real program on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
# Beside the build packages: a virtual X display and the tools that drive the
# real program on it, and the desktop entry checker.
bash tools/deps.sh xvfb xdotool imagemagick desktop-file-utils
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLUMIENO_WERROR=ON
cmake --build build/test -j"$(nproc)"
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
bash tools/test-sanitizers.sh
