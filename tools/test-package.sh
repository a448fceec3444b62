#!/usr/bin/env bash
# Builds the Debian package and checks it (tests/package/check_package.sh):
# from the Release build given, or, without one, as the README says (a
# Release build of the shipped targets only, in build/pkg), then cpack -G DEB.
#
#   test-package.sh [RELEASE_BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps computes the dependencies; the rest check the package (the
# last three play it on a virtual X display).
bash tools/deps.sh dpkg-dev file lintian appstream desktop-file-utils man-db \
    xvfb xdotool imagemagick
build=${1:-build/pkg}
if [ -z "${1:-}" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMIENO_BUILD_TESTS=OFF -DLUMIENO_BUILD_BENCH=OFF
    cmake --build "$build" -j"${LUMIENO_JOBS:-$(nproc)}"
fi
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" ||
    { echo "FAIL: $build is not a Release build" >&2; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
rm -f "$build"/lumieno_*.deb
(cd "$build" && cpack -G DEB)
bash tests/package/check_package.sh "$build/lumieno_${version}_amd64.deb" "$PWD" "$version"
