#!/usr/bin/env bash
# Builds lumieno with its tests and runs every test headless: the unit tests on
# Qt's offscreen platform, the tests of the real program on a private Xvfb and,
# for the sound test, a private PulseAudio server. Then builds and checks the
# Debian package, and runs the sanitizer stage. LUMIENO_JOBS caps the
# parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
# Beside the build packages: a virtual X display, a window manager for full
# screen and the tools that drive the real program on it, the desktop entry
# and AppStream checkers, a sound server with the tools that record and
# measure what it plays, the speech service with its espeak-ng voice that
# reads pages aloud, and a session bus with the accessibility bus, an AT-SPI
# client and a clipboard reader.
bash tools/deps.sh xvfb openbox x11-utils xdotool imagemagick desktop-file-utils appstream \
    pulseaudio pulseaudio-utils sox \
    speech-dispatcher speech-dispatcher-espeak-ng espeak-ng \
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi xclip
export LUMIENO_JOBS="${LUMIENO_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLUMIENO_WERROR=ON
cmake --build build/test -j"$LUMIENO_JOBS"
ctest --test-dir build/test --output-on-failure -j"$LUMIENO_JOBS"
bash tools/test-package.sh
# A report of start-up and memory against their goals; never fails the run.
bash tools/perf-report.sh
bash tools/test-sanitizers.sh
