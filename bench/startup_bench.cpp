// Start-up cost of the player: the time from starting the program to its title
// screen being mapped on the X display, and the program's peak memory, side by
// side with a minimal Qt Widgets program that shows one 300 x 300 window.
//
// The benchmark runs its own Xvfb, watches the root window for the MapNotify of
// a new top-level window, starts each program with a fresh settings folder,
// ends it once its window is mapped, and reads its peak resident memory from
// wait4(). Run by hand from an optimised build; not run by ctest.
//
//   lumieno_bench_startup [--benchmark_...]
//   LUMIENO_BENCH_PROGRAM / LUMIENO_BENCH_MINIMAL override the two programs.

#include "virtual_display.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace lumieno::bench;
constexpr auto kMapTimeout = std::chrono::seconds(20);

struct Start
{
    double secondsToMapped;
    double peakMegabytes;
};

// Starts the program with a settings folder of its own, waits for its first
// top-level window to be mapped, ends it and reads its peak memory.
Start startOnce(const std::string& program)
{
    VirtualDisplay& display = VirtualDisplay::instance();
    const ScratchFolder scratch;
    display.drainEvents();

    const Clock::time_point started = Clock::now();
    const pid_t pid = startProgram(program, {}, scratch.path(), &display);
    const xcb_window_t window = display.waitForMappedWindow(started + kMapTimeout);
    const Clock::time_point mapped = Clock::now();
    const auto size = window ? display.windowSize(window) : std::pair<int, int>{0, 0};
    const rusage usage = endProgram(pid);

    if (!window)
        throw std::runtime_error(program + ": no window was mapped within the time limit");
    if (size != std::pair<int, int>{300, 300})
        throw std::runtime_error(program + ": the first window mapped is " +
                                 std::to_string(size.first) + "x" + std::to_string(size.second) +
                                 ", not 300x300");
    // ru_maxrss is in kilobytes on Linux.
    return {std::chrono::duration<double>(mapped - started).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

const std::string& player()
{
    static const std::string path = programPath("LUMIENO_BENCH_PROGRAM", LUMIENO_PROGRAM);
    return path;
}

const std::string& minimal()
{
    static const std::string path = programPath("LUMIENO_BENCH_MINIMAL", LUMIENO_MINIMAL_PROGRAM);
    return path;
}

// One program on its own: time to its window being mapped, and peak memory.
void startup(benchmark::State& state, const std::string& program)
{
    std::vector<double> memory;
    try {
        for (auto _ : state) {
            const Start start = startOnce(program);
            state.SetIterationTime(start.secondsToMapped);
            memory.push_back(start.peakMegabytes);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["peak_rss_MB"] = median(memory);
}

void BM_StartupMinimalWindow(benchmark::State& state)
{
    startup(state, minimal());
}

void BM_StartupLumieno(benchmark::State& state)
{
    startup(state, player());
}

// Both programs in turn in every iteration, so both see the same machine
// load: the medians of each and their ratio and difference against the targets
// (start-up within 1.5 x the minimal program's, memory within its + 30 MB).
void BM_StartupComparison(benchmark::State& state)
{
    std::vector<double> playerTime, minimalTime, playerMemory, minimalMemory;
    try {
        for (auto _ : state) {
            const Start base = startOnce(minimal());
            const Start game = startOnce(player());
            minimalTime.push_back(base.secondsToMapped);
            minimalMemory.push_back(base.peakMegabytes);
            playerTime.push_back(game.secondsToMapped);
            playerMemory.push_back(game.peakMegabytes);
            state.SetIterationTime(game.secondsToMapped);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double timeLumieno = median(playerTime);
    const double timeMinimal = median(minimalTime);
    const double memoryLumieno = median(playerMemory);
    const double memoryMinimal = median(minimalMemory);
    state.counters["lumieno_ms"] = timeLumieno * 1000.0;
    state.counters["minimal_ms"] = timeMinimal * 1000.0;
    state.counters["time_ratio"] = timeLumieno / timeMinimal;
    state.counters["lumieno_MB"] = memoryLumieno;
    state.counters["minimal_MB"] = memoryMinimal;
    state.counters["memory_ratio"] = memoryLumieno / memoryMinimal;
    state.counters["extra_MB"] = memoryLumieno - memoryMinimal;
    state.SetLabel(
        std::string(timeLumieno <= 1.5 * timeMinimal ? "time within 1.5x" : "TIME OVER 1.5x") +
        ", " +
        (memoryLumieno <= memoryMinimal + 30.0 ? "memory within +30 MB" : "MEMORY OVER +30 MB"));
}

} // namespace

BENCHMARK(BM_StartupMinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupLumieno)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupComparison)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

BENCHMARK_MAIN();
