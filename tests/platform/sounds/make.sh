#!/usr/bin/env bash
# Makes the sound fixtures of the tests, each a tenth of a second of a tone,
# with encoders other than the player's decoder: sox for PCM and every codec
# it writes in a WAV, lame for MPEG Layer-3, wrapped here in a WAV header as
# Windows' own encoder wrote it (format tag 0x55, a fact chunk). The tone-*
# files are the 16-bit PCM originals the others are made from and compared
# with. Run by hand (bash make.sh) where sox and lame are installed; the
# tests only read what it wrote.
set -euo pipefail
cd "$(dirname "$0")"

# tone <file> <rate> <channels>: 440 Hz at half scale; in stereo the right
# channel is 660 Hz, so that crossed channels show.
tone() {
    local tones=(sine 440)
    [ "$3" -eq 2 ] && tones+=(sine 660)
    sox -D -n -r "$2" -c "$3" -b 16 -e signed-integer "$1" synth 0.1 "${tones[@]}" vol 0.5
}
tone tone-8000-mono.wav 8000 1
tone tone-22050-stereo.wav 22050 2
tone tone-44100-mono.wav 44100 1

sox -D tone-8000-mono.wav -b 8 -e unsigned-integer pcm-u8.wav
sox -D tone-8000-mono.wav -b 24 -e signed-integer pcm-s24.wav
sox -D tone-8000-mono.wav -b 32 -e signed-integer pcm-s32.wav
sox -D tone-8000-mono.wav -b 32 -e floating-point float-32.wav
sox -D tone-8000-mono.wav -e u-law mu-law.wav
sox -D tone-22050-stereo.wav -e a-law a-law-stereo.wav
sox -D tone-8000-mono.wav -e gsm-full-rate gsm-610.wav
sox -D tone-22050-stereo.wav -e ms-adpcm ms-adpcm-stereo.wav
sox -D tone-44100-mono.wav -e ima-adpcm ima-adpcm.wav

# mp3_wav <original> <kbit/s> <out>: MPEG Layer-3 at a constant bit rate in
# a WAV.
mp3_wav() {
    local mp3
    mp3=$(mktemp)
    lame --quiet --cbr -b "$2" "$1" "$mp3"
    python3 - "$1" "$2" "$mp3" "$3" <<'PY'
import struct, sys, wave
original, kbits, mp3, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
with wave.open(original) as w:
    channels, rate, frames = w.getnchannels(), w.getframerate(), w.getnframes()
data = open(mp3, "rb").read()
# MPEGLAYER3WAVEFORMAT: the WAVEFORMATEX fields, then the MPEG ID, the
# padding flag (off), the block size, frames a block and the codec delay.
block = (144 if rate >= 32000 else 72) * kbits * 1000 // rate
fmt = struct.pack("<HHIIHHHHIHHH", 0x55, channels, rate, kbits * 1000 // 8, 1, 0, 12,
                  1, 2, block, 1, 1393)
chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
chunks += b"fact" + struct.pack("<II", 4, frames)
chunks += b"data" + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2)
open(out, "wb").write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)
PY
    rm -f "$mp3"
}
mp3_wav tone-44100-mono.wav 64 mp3-mono.wav
mp3_wav tone-22050-stereo.wav 64 mp3-stereo.wav

# The MPEG Layer-3 clip of the real sound test (tests/e2e/real_sound_test.sh):
# 600 Hz at 0.35 of full scale for half a second, mono at 44100 Hz.
e2e_tone=$(mktemp --suffix=.wav)
sox -D -n -r 44100 -c 1 -b 16 "$e2e_tone" synth 0.5 sine 600 vol 0.35
mp3_wav "$e2e_tone" 64 ../../e2e/sounds/mp3-600hz.wav
rm -f "$e2e_tone"
