#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build/asan and runs it headless; any sanitizer report fails the run.
# When clang is installed it also builds the libFuzzer targets into build/fuzz
# and runs each on its seed corpus for a bounded number of inputs
# (LUMIENO_SKIP_FUZZ=1 leaves that out).
set -euo pipefail
cd "$(dirname "$0")/.."
# clang and its runtime libraries build the fuzz targets.
bash tools/deps.sh clang libclang-rt-14-dev
jobs="${LUMIENO_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
# The checked strstr measures the whole rest of the text at every call, which
# makes libspeechd's reading of a long list of voices (espeak-ng's thousands)
# take minutes; the plain one is used.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:intercept_strstr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Font caches that fontconfig and FreeType keep to the end of the process.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DLUMIENO_BUILD_BENCH=OFF -DLUMIENO_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build/asan -j"$jobs"
ctest --test-dir build/asan --output-on-failure -j"$jobs"

if [ "${LUMIENO_SKIP_FUZZ:-0}" != 1 ] && command -v clang++ >/dev/null; then
    cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DLUMIENO_FUZZ=ON -DLUMIENO_BUILD_BENCH=OFF -DLUMIENO_WERROR=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
    cmake --build build/fuzz -j"$jobs" --target fuzz_scenario_line fuzz_message fuzz_settings \
        fuzz_ini_text fuzz_scenario_decode fuzz_picture fuzz_wav fuzz_keyed_rows fuzz_reading_file \
        fuzz_bookmark fuzz_controller_settings fuzz_readings fuzz_kana_reading
    ctest --test-dir build/fuzz -R "^fuzz_" --output-on-failure -j6
fi
