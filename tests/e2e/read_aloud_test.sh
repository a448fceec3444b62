#!/usr/bin/env bash
# Reads the pages of a chapter of the test's own aloud with the real program
# on a virtual X display, through a speech-dispatcher of the test's own (its
# espeak-ng module, its own configuration, runtime and log folders) that
# plays into a PulseAudio server of the test's own, whose monitor is
# recorded; the reading aloud and the clipboard mode are on in the store.
# Page after page, the player moves on while the page is still being said,
# and a timed wait of a second brings the next page. Checks, from the
# recording, that the voice is silent within 150 ms of moving on and is heard
# within 300 ms of the next page's start; and, with xclip, that each page is
# on the clipboard and the primary selection. Reports the median and the
# longest time from a page's start to the voice's first sound.
#
#   read_aloud_test.sh <lumieno executable> <lumieno_speech.so>
#
# Exits 77 (skipped) when speech-dispatcher or its espeak-ng module is not
# installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=pulse_session.sh
source "$here/pulse_session.sh"

program=${1:?usage: read_aloud_test.sh <lumieno> <lumieno_speech.so>}
module=${2:?usage: read_aloud_test.sh <lumieno> <lumieno_speech.so>}
[ -x "$program" ] || fail "no program at $program"
[ -f "$module" ] || fail "no speech module at $module"
readonly ESPEAK_MODULE=/usr/lib/speech-dispatcher-modules/sd_espeak-ng
if ! command -v speech-dispatcher >/dev/null || [ ! -x "$ESPEAK_MODULE" ]; then
    echo "SKIP: speech-dispatcher or its espeak-ng module is not installed" \
        "(bash tools/deps.sh speech-dispatcher speech-dispatcher-espeak-ng)"
    exit $SKIP
fi
for tool in pulseaudio pactl parec xclip python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
need_display_tools

readonly PAGES=51                 # each page but the last is moved on from
readonly SAID_BEFORE_MOVING_ON=0.7 # seconds into a page, the player moves on
readonly HEARD_WITHIN_MS=300 SILENT_WITHIN_MS=150

pulse_pid=""
record_pid=""
speech_pid=""
after_test() {
    end_process "$app_pid"
    app_pid=""
    end_process "$speech_pid"
    end_process "$record_pid"
    end_process "$pulse_pid"
}
start_pulse

# --- a speech-dispatcher of the test's own ---------------------------------------
# Its own configuration (the espeak-ng module alone, playing through the
# test's PulseAudio), socket, runtime and log folders; it never meets the
# user's. The program finds it through SPEECHD_ADDRESS.
speech=$work/speech
mkdir -p -m 700 "$speech/conf/modules" "$speech/runtime" "$speech/log" "$speech/home"
cat >"$speech/conf/speechd.conf" <<CONF
LogLevel 3
LogDir "$speech/log"
DefaultVolume 100
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
CONF
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speech/conf/modules/" 2>/dev/null ||
    : >"$speech/conf/modules/espeak-ng.conf"
speech_socket=$speech/runtime/speechd.sock
env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$speech/home" XDG_RUNTIME_DIR="$speech/runtime" \
    XDG_CONFIG_HOME="$speech/home/.config" \
    speech-dispatcher -s -t 0 -C "$speech/conf" -S "$speech_socket" -c unix_socket \
    -P "$speech/runtime/pid" -L "$speech/log" >"$work/speechd.log" 2>&1 &
speech_pid=$!
export SPEECHD_ADDRESS="unix_socket:$speech_socket"
wait_for 10 "the test's speech-dispatcher" test -S "$speech_socket"
note "speech-dispatcher on $speech_socket"

# --- the game ----------------------------------------------------------------------
# The prologue: pages of narration, each followed by a timed wait of a second,
# each page numbered at its end (said last) so that its text on the
# clipboard is its own.
readonly -a SENTENCES=(
    "港には、小さな漁船がならんでいる。,カモメが鳴きながら、頭の上を横切った。"
    "赤い自転車を押して上り、,手紙を配って、また下る。"
    "坂の上の男の子は、,通信販売の虫めがねを待ちきれずに,門の前で僕を待っていた。"
    "手紙を届けるたびに、,町の地図が、少しずつ僕の中に入ってくる。"
    "灯台の中は、ひんやりとしていた。,らせん階段が、上へ上へとのびている。"
)
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd" "$work/config/lumieno"
cp "$program" "$game/lumieno"
cp "$module" "$game/lumieno_speech.so"
page_text() { # the lines of page n, as the scenario writes them
    echo "${SENTENCES[$((($1 - 1) % ${#SENTENCES[@]}))]},$1"
}
{
    for page in $(seq $PAGES); do
        printf '8 0 ,%s\r\n0 1\r\n' "$(page_text "$page")"
    done
} | iconv -f UTF-8 -t CP932 >"$game/dat/p00" || fail "could not write the scenario"
printf '[speech]\r\nRead_aloud=1\r\n[clipboard]\r\nCopy_pages=1\r\n' \
    >"$work/config/lumieno/lumieno.ini"

# --- play --------------------------------------------------------------------------
start_recording
start_xvfb 1024x768
note "display $DISPLAY"
start_program "$work/config" "$game/lumieno"
wait_for 20 "the title screen" has_window_of_size $TITLE_W $TITLE_H
click_in "$(window_of_size $TITLE_W $TITLE_H)" $NEW_X $NEW_Y
wait_for 10 "the game window after a click on new game" has_window_of_size $GAME_W $GAME_H
game_window=$(window_of_size $GAME_W $GAME_H)

# The page's text, as Ctrl and C copies it, on the clipboard and the selection.
on_clipboard() {
    local expected
    expected=$(page_text "$1" | tr ',' '\n')
    last_seen="clipboard '$(xclip -selection clipboard -o 2>/dev/null | head -c 60)'"
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$expected" ] &&
        [ "$(xclip -selection primary -o 2>/dev/null)" = "$expected" ]
}
samples_recorded() { echo $(($(stat -c %s "$recording") / 2)); }

wait_for 20 "the first page on the clipboard" on_clipboard 1
presses=$work/presses
: >"$presses"
for page in $(seq $((PAGES - 1))); do
    sleep $SAID_BEFORE_MOVING_ON
    # The first Enter shows the rest of a page being typed; the second
    # moves on. The recording's length then marks the time.
    xdotool key --window "$game_window" Return
    sleep 0.05
    samples_recorded >>"$presses"
    xdotool key --window "$game_window" Return
    # The next page, a second later.
    sleep 1.1
    wait_for 5 "page $((page + 1)) on the clipboard" on_clipboard $((page + 1))
done
sleep 1.5
note "$(wc -l <"$presses") pages moved on from"

# --- listen ----------------------------------------------------------------------
# For each moving on: how long the voice went on after it, and how long the
# next page (a second later) took to be heard.
python3 - "$recording" $RATE "$presses" $HEARD_WITHIN_MS $SILENT_WITHIN_MS <<'PY' || fail "the voice was not where it should be"
import array, statistics, sys

recording, rate, presses, heard_within, silent_within = sys.argv[1:6]
rate, heard_within, silent_within = int(rate), int(heard_within), int(silent_within)
samples = array.array('h')
with open(recording, 'rb') as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])
window = rate // 200  # 5 ms
level = 300           # about 1 % of full scale; the null sink is silent
loud = [max(map(abs, samples[i:i + window]), default=0) > level
        for i in range(0, len(samples) - window, window)]
ms = lambda windows: windows * 5

heard, silent, failures = [], [], []
for n, line in enumerate(open(presses), start=1):
    press = int(line) // window
    start = press + 200  # the next page: a second after moving on
    after = [w for w in range(press, start) if w < len(loud) and loud[w]]
    lag = ms(after[-1] + 1 - press) if after else 0
    onset = next((w for w in range(start, start + 600) if w < len(loud) and loud[w]), None)
    silent.append(lag)
    if onset is None:
        failures.append(f"page {n + 1}: never heard")
        continue
    heard.append(ms(onset - start))
    if lag > silent_within:
        failures.append(f"page {n}: still heard {lag} ms after moving on")
    if heard[-1] > heard_within:
        failures.append(f"page {n + 1}: first heard {heard[-1]} ms after its start")
print(f"-- voice heard after a page's start: median {statistics.median(heard)} ms, "
      f"longest {max(heard)} ms, shortest {min(heard)} ms over {len(heard)} pages")
print(f"-- voice silent after moving on: median {statistics.median(silent)} ms, "
      f"longest {max(silent)} ms over {len(silent)} pages")
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PY

echo "PASS: every page read aloud within $HEARD_WITHIN_MS ms of its start and silent within $SILENT_WITHIN_MS ms of moving on; each on the clipboard and the primary selection"
