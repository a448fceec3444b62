#!/usr/bin/env bash
# The player's executable loads at start only what the title screen needs:
# neither the sound decoders (libsndfile, libmpg123) nor Qt Multimedia, which
# come with the sound module at the first sound; the module does load them.
#
#   linked_libraries_test.sh <lumieno executable> <lumieno_sound.so>
set -euo pipefail
program=${1:?usage: linked_libraries_test.sh <lumieno> <lumieno_sound.so>}
module=${2:?usage: linked_libraries_test.sh <lumieno> <lumieno_sound.so>}

# Every shared library the dynamic loader brings in with the file.
loads() { ldd "$1" | awk '{ print $1 }'; }
player_loads=$(loads "$program")
module_loads=$(loads "$module")
for library in libsndfile.so libmpg123.so libQt6Multimedia.so; do
    if grep -q "^$library" <<<"$player_loads"; then
        echo "FAIL: $program loads $library at start"
        exit 1
    fi
    if ! grep -q "^$library" <<<"$module_loads"; then
        echo "FAIL: $module does not load $library"
        exit 1
    fi
done
echo "PASS: the player starts without the decoders and Qt Multimedia; the sound module brings them"
