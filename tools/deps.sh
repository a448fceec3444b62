#!/usr/bin/env bash
# Installs the Debian 12 packages lumieno needs to build, run and test, when any
# is missing. Uses sudo only when not running as root.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-private-dev qt6-multimedia-dev qt6-qpa-plugins libqt6svg6
    libsndfile1-dev libmpg123-dev libsdl2-dev
    libspeechd-dev libmecab-dev mecab-ipadic-utf8 libb2-dev
    fonts-ipafont-gothic
    libgtest-dev libgmock-dev libbenchmark-dev
    libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev libwayland-dev wayland-protocols
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
