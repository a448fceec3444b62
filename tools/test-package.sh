#!/usr/bin/env bash
# Builds the Debian package as the README says (a Release build of the shipped
# targets only, in build/pkg, then cpack -G DEB) and checks it
# (tests/package/check_package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps computes the dependencies; the rest check the package (the
# last three play it on a virtual X display).
bash tools/deps.sh dpkg-dev file lintian appstream desktop-file-utils man-db \
    xvfb xdotool imagemagick
cmake -S . -B build/pkg -DCMAKE_BUILD_TYPE=Release -DLUMIENO_BUILD_TESTS=OFF -DLUMIENO_BUILD_BENCH=OFF
cmake --build build/pkg -j"${LUMIENO_JOBS:-$(nproc)}"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/pkg/CPackConfig.cmake)
rm -f build/pkg/lumieno_*.deb
(cd build/pkg && cpack -G DEB)
bash tests/package/check_package.sh "build/pkg/lumieno_${version}_amd64.deb" "$PWD" "$version"
