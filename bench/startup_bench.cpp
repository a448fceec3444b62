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

#include "x_display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace lumieno::bench;

constexpr auto kMapTimeout = std::chrono::seconds(20);

struct Start
{
    double secondsToMapped;
    double peakMegabytes;
};

// How the program starts: as it is, with the controllers turned off in its
// store, or with a pad plugged in (the test switch's virtual pad: the
// controller module is loaded as soon as the title is up).
enum class Pads
{
    AsTheMachineHas,
    TurnedOff,
    PluggedIn,
};

// Starts the program with a settings folder of its own, waits for its first
// top-level window to be mapped, ends it and reads its peak memory.
Start startOnce(const std::string& program, Pads pads = Pads::AsTheMachineHas)
{
    VirtualDisplay& display = VirtualDisplay::instance();
    const ScratchFolder scratch;
    if (pads == Pads::TurnedOff) {
        std::filesystem::create_directories(scratch.path() / "lumieno");
        std::ofstream(scratch.path() / "lumieno" / "lumieno.ini") << "[controller]\nenabled=0\n";
    }
    const std::filesystem::path pad = scratch.path() / "pad";
    if (pads == Pads::PluggedIn) {
        if (::mkfifo(pad.c_str(), 0600) != 0)
            throw std::runtime_error("no pipe for the virtual pad");
        setenv("LUMIENO_TEST_CONTROLLER", pad.c_str(), 1);
    }
    EventStream events(display);
    events.clear();

    const Clock::time_point started = Clock::now();
    const pid_t pid = startOnDisplay(display, program, scratch.path());
    unsetenv("LUMIENO_TEST_CONTROLLER");
    const xcb_window_t window = waitForMappedWindow(events, started + kMapTimeout);
    const Clock::time_point mapped = Clock::now();
    const WindowGeometry geometry =
        window ? windowGeometry(display.connection(), window) : WindowGeometry{};
    const rusage usage = endProcess(pid);

    if (!window)
        throw std::runtime_error(program + ": no window was mapped within the time limit");
    if (geometry.width != 300 || geometry.height != 300)
        throw std::runtime_error(program + ": the first window mapped is " +
                                 std::to_string(geometry.width) + "x" +
                                 std::to_string(geometry.height) + ", not 300x300");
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

// The comparison's samples, for the summary printed after the run.
struct Comparison
{
    std::vector<double> playerTime, minimalTime, playerMemory, minimalMemory;
};
Comparison& comparison()
{
    static Comparison samples;
    return samples;
}

// Both programs in turn in every iteration, so both see the same machine
// load: the medians of each and their ratio and difference against the targets
// (start-up within 1.2 x the minimal program's, memory within its + 30 MB).
void BM_StartupComparison(benchmark::State& state)
{
    Comparison& samples = comparison();
    samples = {};
    auto& [playerTime, minimalTime, playerMemory, minimalMemory] = samples;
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
        std::string(timeLumieno <= 1.2 * timeMinimal ? "time within 1.2x" : "TIME OVER 1.2x") +
        ", " +
        (memoryLumieno <= memoryMinimal + 30.0 ? "memory within +30 MB" : "MEMORY OVER +30 MB"));
}

// The player with a pad plugged in (its controller module loaded as soon as
// the title is up) and with the controllers turned off in its store (the
// module never loaded), in turn in every iteration: the two should map
// their title alike (within 2 %).
struct ControllerComparison
{
    std::vector<double> withModule, withoutModule, memoryWith, memoryWithout;
};
ControllerComparison& controllerComparison()
{
    static ControllerComparison samples;
    return samples;
}

void BM_StartupControllerModule(benchmark::State& state)
{
    ControllerComparison& samples = controllerComparison();
    samples = {};
    try {
        for (auto _ : state) {
            const Start without = startOnce(player(), Pads::TurnedOff);
            const Start with = startOnce(player(), Pads::PluggedIn);
            samples.withoutModule.push_back(without.secondsToMapped);
            samples.withModule.push_back(with.secondsToMapped);
            samples.memoryWithout.push_back(without.peakMegabytes);
            samples.memoryWith.push_back(with.peakMegabytes);
            state.SetIterationTime(with.secondsToMapped);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    // Pair by pair, so that the machine's drift over the run counts less.
    std::vector<double> ratios;
    for (size_t i = 0; i < samples.withModule.size(); ++i)
        ratios.push_back(samples.withModule[i] / samples.withoutModule[i]);
    const double ratio = median(ratios);
    state.counters["with_ms"] = median(samples.withModule) * 1000.0;
    state.counters["without_ms"] = median(samples.withoutModule) * 1000.0;
    state.counters["pairwise_ratio"] = ratio;
    state.SetLabel(std::abs(ratio - 1.0) <= 0.02 ? "within 2 %" : "MORE THAN 2 % APART");
}

} // namespace

BENCHMARK(BM_StartupMinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupLumieno)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupComparison)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupControllerModule)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

namespace {

// The median, least and most of the samples, in the unit given.
std::string range(std::vector<double> values, double unit, int digits = 1)
{
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", digits, median(values) * unit, digits,
                  values.front() * unit, digits, values.back() * unit);
    return text;
}

} // namespace

// After the benchmarks, the comparison's figures with their spread, and a
// line starting "WARNING:" when the start-up is above 1.25 x the minimal
// window's (a report on a shared machine: it never fails the run).
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (const ControllerComparison& pad = controllerComparison(); !pad.withModule.empty()) {
        std::vector<double> ratios;
        for (size_t i = 0; i < pad.withModule.size(); ++i)
            ratios.push_back(pad.withModule[i] / pad.withoutModule[i]);
        std::printf("Start-up to the title mapped, %zu interleaved pairs, median (least-most):\n"
                    "  a pad plugged in (the controller module loaded) %s ms, controllers off %s "
                    "ms; ratio of the medians %.3f (pairwise %s)\n"
                    "  peak memory: with the pad %s MB, off %s MB\n",
                    pad.withModule.size(), range(pad.withModule, 1000).c_str(),
                    range(pad.withoutModule, 1000).c_str(),
                    median(pad.withModule) / median(pad.withoutModule), range(ratios, 1, 3).c_str(),
                    range(pad.memoryWith, 1).c_str(), range(pad.memoryWithout, 1).c_str());
    }
    const Comparison& samples = comparison();
    if (samples.playerTime.empty())
        return 0;
    std::vector<double> ratios;
    for (size_t i = 0; i < samples.playerTime.size(); ++i)
        ratios.push_back(samples.playerTime[i] / samples.minimalTime[i]);
    const double ratio = median(samples.playerTime) / median(samples.minimalTime);
    std::printf("Start-up to the title mapped, %zu interleaved pairs, median (least-most):\n"
                "  lumieno %s ms, minimal window %s ms; ratio of the medians %.2f x "
                "(pairwise %s)\n"
                "  peak memory: lumieno %s MB, minimal window %s MB\n",
                samples.playerTime.size(), range(samples.playerTime, 1000).c_str(),
                range(samples.minimalTime, 1000).c_str(), ratio, range(ratios, 1, 2).c_str(),
                range(samples.playerMemory, 1).c_str(), range(samples.minimalMemory, 1).c_str());
    if (ratio > 1.25)
        std::printf("WARNING: start-up at %.2f x the minimal Qt window's, above 1.25 x\n", ratio);
    return 0;
}
