#!/usr/bin/env bash
# Builds lumieno with its tests as it ships (Release) and runs every test
# headless: the unit tests on Qt's offscreen platform, the tests of the real
# program on a private Xvfb, on a private weston (Wayland) and, for the sound
# test, a private PulseAudio server. Then builds the Debian package from that
# very build and checks it, reports start-up and memory, and runs the suite
# again on a Debug build under the sanitizers. LUMIENO_JOBS caps the parallel
# jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
# Beside the build packages: a virtual X display, a window manager for full
# screen and the tools that drive the real program on it, a Wayland
# compositor with Qt's Wayland platform, the desktop entry and AppStream
# checkers, a sound server with the tools that record and measure what it
# plays, the speech service with its espeak-ng voice that reads pages aloud,
# a session bus with the accessibility bus, an AT-SPI client and a
# clipboard reader, and an input method (ibus with its anthy engine) that
# types Japanese into the name dialog.
bash tools/deps.sh xvfb openbox x11-utils xdotool imagemagick weston qt6-wayland \
    desktop-file-utils appstream \
    pulseaudio pulseaudio-utils sox \
    speech-dispatcher speech-dispatcher-espeak-ng espeak-ng \
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi xclip \
    ibus ibus-anthy
export LUMIENO_JOBS="${LUMIENO_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
# The suite on the build that ships: optimised, every warning an error.
build=build/test-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMIENO_WERROR=ON
cmake --build "$build" -j"$LUMIENO_JOBS"
ctest --test-dir "$build" --output-on-failure -j"$LUMIENO_JOBS"
# The package of the program just tested.
bash tools/test-package.sh "$build"
# A report of start-up and memory against their goals; never fails the run.
bash tools/perf-report.sh "$build/out/lumieno" "$build/out"
# The suite again on a Debug build, under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the fuzz targets.
bash tools/test-sanitizers.sh
