#!/usr/bin/env bash
# The player's executable loads at start only what the title screen needs:
# a library that comes with a module (the sound decoders libsndfile and
# libmpg123 and Qt Multimedia with the sound module at the first sound, SDL
# with the controller module once a pad is seen, speech-dispatcher and MeCab
# with the speech module when reading aloud is turned on) is not loaded with the
# executable, and the module does load it.
#
#   linked_libraries_test.sh <lumieno executable> <module> <library>...
set -euo pipefail
usage="usage: linked_libraries_test.sh <lumieno> <module> <library>..."
program=${1:?$usage}
module=${2:?$usage}
shift 2
[ $# -gt 0 ] || { echo "$usage"; exit 2; }

# Every shared library the dynamic loader brings in with the file.
loads() { ldd "$1" | awk '{ print $1 }'; }
player_loads=$(loads "$program")
module_loads=$(loads "$module")
for library in "$@"; do
    if grep -q "^$library" <<<"$player_loads"; then
        echo "FAIL: $program loads $library at start"
        exit 1
    fi
    if ! grep -q "^$library" <<<"$module_loads"; then
        echo "FAIL: $module does not load $library"
        exit 1
    fi
done
echo "PASS: the player starts without $*; $(basename "$module") brings them"
