#!/usr/bin/env bash
# The start-up and memory benchmarks as a report, on private Xvfb displays and
# a private weston: the player's start-up to its title against a minimal Qt
# window, and its memory at the demo game's first waiting page at scale 1. A line starting
# "WARNING:" says a figure is above what it should be (start-up above 1.25 x
# the minimal window's, memory above 45 MB); the report never fails the run,
# since the machines it runs on are shared and their timings noisy.
#
#   perf-report.sh [PLAYER] [BENCHMARKS]   (default: the Release build of the
#   package step, and the benchmark programs of the test build, build/test/out)
cd "$(dirname "$0")/.."
player=${1:-build/pkg/out/lumieno}
bench=${2:-build/test/out}
if [ ! -x "$player" ] || [ ! -x "$bench/lumieno_bench_startup" ] ||
    [ ! -x "$bench/lumieno_bench_memory" ]; then
    echo "WARNING: no performance report: $player or the benchmarks in $bench are missing"
    exit 0
fi
player=$(realpath "$player")
echo "== Performance report (player: $player; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
LUMIENO_BENCH_PROGRAM=$player "$bench/lumieno_bench_startup" --benchmark_filter=Comparison \
    2>&1 | sed -n '/^Start-up/,$p' || echo "WARNING: the start-up benchmark did not run"
LUMIENO_BENCH_PROGRAM=$player "$bench/lumieno_bench_memory" --rounds 3 --scale-one-only 2>&1 ||
    echo "WARNING: the memory benchmark did not run"
# The same natively on Wayland, on a weston of its own.
bash bench/wayland_bench.sh 5 "$player" "$bench/lumieno_minimal_window" 2>&1 ||
    echo "WARNING: the Wayland benchmark did not run"
exit 0
