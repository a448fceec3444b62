// The author's loop, timed on the real programs:
//
// - lumieno --at FILE:LINE to the last page of the demo game's longest
//   chapter (the one with the most pages), from starting the process to the
//   game window being mapped on a private Xvfb. The window is mapped only
//   once that page is typed out in it, so this is the time to the page on
//   screen. Target: under 1 s.
// - lumieno-check --pages over the whole demo game, headless, from starting
//   the process to its end, with the number of pages. Target: under 10 s.
//
// Run by hand from an optimised build; not run by ctest.
//
//   lumieno_bench_at_line [--benchmark_...]
//   LUMIENO_BENCH_PROGRAM / LUMIENO_BENCH_CHECKER override the two programs.

#include "script/scenario_pages.h"
#include "script/scenario_path.h"
#include "x_display.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace lumieno::bench;
constexpr auto kMapTimeout = std::chrono::seconds(20);

const std::string& player()
{
    static const std::string path = programPath("LUMIENO_BENCH_PROGRAM", LUMIENO_PROGRAM);
    return path;
}

const std::string& checker()
{
    static const std::string path = programPath("LUMIENO_BENCH_CHECKER", LUMIENO_CHECKER);
    return path;
}

// The demo game beside the player.
std::string gameFolder()
{
    return std::filesystem::path(player()).parent_path().string();
}

// "dat/p04:160": the last page of the chapter with the most pages.
struct LastPage
{
    std::string target;
    int pages = 0;
};

LastPage lastPageOfTheLongestChapter()
{
    LastPage longest;
    for (int chapter = 0; chapter <= 5; ++chapter) {
        const QString file = lumieno::scenarioName(chapter);
        const auto read = lumieno::readScenarioPages(QString::fromStdString(gameFolder()) +
                                                     QLatin1Char('/') + file);
        if (!read || read->pages.empty())
            continue;
        const int pages = static_cast<int>(read->pages.size());
        if (pages > longest.pages)
            longest = {file.toStdString() + ":" + std::to_string(read->pages.back()), pages};
    }
    if (longest.pages == 0)
        throw std::runtime_error("no scenario with pages in " + gameFolder());
    return longest;
}

void BM_AtLastPageOfTheLongestChapter(benchmark::State& state)
{
    std::vector<double> times;
    try {
        const LastPage last = lastPageOfTheLongestChapter();
        state.SetLabel("--at " + last.target + " (" + std::to_string(last.pages) + " pages)");
        VirtualDisplay& display = VirtualDisplay::instance();
        for (auto _ : state) {
            const ScratchFolder scratch;
            EventStream events(display);
            events.clear();
            const Clock::time_point started = Clock::now();
            const pid_t pid =
                startProgram(player(), {"--at", last.target}, scratch.path(), &display);
            const xcb_window_t window = waitForMappedWindow(events, started + kMapTimeout);
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            const WindowGeometry geometry =
                window ? windowGeometry(display.connection(), window) : WindowGeometry{};
            endProcess(pid);
            if (geometry.width != 605 || geometry.height != 521)
                throw std::runtime_error("the game window (605x521) was not mapped");
            state.SetIterationTime(seconds);
            times.push_back(seconds);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["median_ms"] = median(times) * 1000.0;
    state.counters["under_1s"] = median(times) < 1.0 ? 1 : 0;
}

// The number in the checker's "N pages of ... written to ..." line.
int pagesWritten(const std::filesystem::path& output)
{
    std::ifstream in(output);
    int pages = -1;
    in >> pages;
    return pages;
}

void BM_PagesOfTheWholeDemoGame(benchmark::State& state)
{
    std::vector<double> times;
    int pages = 0;
    try {
        for (auto _ : state) {
            const ScratchFolder scratch;
            const std::filesystem::path out = scratch.path() / "pages";
            const std::filesystem::path said = scratch.path() / "said.txt";
            const Clock::time_point started = Clock::now();
            const pid_t pid = startProgram(checker(), {"--pages", out.string(), gameFolder()},
                                           scratch.path(), nullptr, said);
            const int status = waitForProgram(pid);
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            if (status != 0)
                throw std::runtime_error("lumieno-check --pages ended with status " +
                                         std::to_string(status));
            pages = pagesWritten(said);
            state.SetIterationTime(seconds);
            times.push_back(seconds);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["pages"] = pages;
    state.counters["median_ms"] = median(times) * 1000.0;
    state.counters["under_10s"] = median(times) < 10.0 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_AtLastPageOfTheLongestChapter)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PagesOfTheWholeDemoGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
