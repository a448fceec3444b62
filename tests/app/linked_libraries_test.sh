#!/usr/bin/env bash
# The player's executable loads at start only what the title screen needs:
# neither the sound decoder (libsndfile) nor Qt Multimedia, which come with
# the sound module at the first sound, nor speech-dispatcher's library and
# MeCab, which come with the speech module when reading aloud is turned on;
# each module does load its own.
#
#   linked_libraries_test.sh <lumieno executable> <lumieno_sound.so> <lumieno_speech.so>
set -euo pipefail
usage="usage: linked_libraries_test.sh <lumieno> <lumieno_sound.so> <lumieno_speech.so>"
program=${1:?$usage}
module=${2:?$usage}
speech=${3:?$usage}

# Every shared library the dynamic loader brings in with the file.
loads() { ldd "$1" | awk '{ print $1 }'; }
player_loads=$(loads "$program")
module_loads=$(loads "$module")
# comes_with <module> <what it loads> <libraries...>
comes_with() {
    local file=$1 loaded=$2 library
    shift 2
    for library in "$@"; do
        if grep -q "^$library" <<<"$player_loads"; then
            echo "FAIL: $program loads $library at start"
            exit 1
        fi
        if ! grep -q "^$library" <<<"$loaded"; then
            echo "FAIL: $file does not load $library"
            exit 1
        fi
    done
}
comes_with "$module" "$module_loads" libsndfile.so libQt6Multimedia.so
comes_with "$speech" "$(loads "$speech")" libspeechd.so libmecab.so
echo "PASS: the player starts without the decoder, Qt Multimedia, speech-dispatcher and MeCab; the modules bring them"
