// Going back to a page read, in the game window on an offscreen screen, on
// simulated time for the game and the wall clock for the work:
//
// - BM_BackOnePageAtPage400: at page 400 of a generated chapter of 500
//   pages (backgrounds, an event picture laid over them, cast sets of six
//   sprites, a sprite placed on every page), back one page: from the action
//   to the page drawn into the window's backing store. Goal: median within
//   50 ms, the worst within 100 ms. BM_ReadToPage399 is what the same page
//   costs read to from the chapter's start (reading to a line) instead.
// - BM_MemoryOver20000Pages: 20,000 pages of such chapters read at the
//   fastest speed, going back five pages every 100 and 150 pages (from the
//   backlog's end) every 1,000: the heap in use (mallinfo2) and the resident
//   memory after every 1,000 pages. Goal: nothing grows once the pages kept
//   to go back to are full (1,000 pages).
//
// Run by hand from an optimised build; not run by ctest.
//   cmake --build <build> --target lumieno_bench_back_page && <build>/out/lumieno_bench_back_page
#include "platform/display/surface_view.h"
#include "screens/reader/reader_controls.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "support/game_fixture.h"
#include "support/offscreen_screen.h"
#include "support/striped_picture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

using namespace lumieno;

namespace {

using Clock = std::chrono::steady_clock;

// Four backgrounds, an overlay and twelve sprites in the game folder.
void writePictures(testing::GameFixture& fixture)
{
    for (int n = 1; n <= 4; ++n)
        fixture.writePicture(QStringLiteral("back0%1").arg(n),
                             testing::stripedPicture(n, {600, 400}, false));
    fixture.writePicture(QStringLiteral("pibent01"), testing::stripedPicture(9, {600, 400}, true));
    for (int code = 1; code <= 12; ++code)
        fixture.writePicture(QStringLiteral("ak%1").arg(code, 2, 10, QLatin1Char('0')),
                             testing::stripedPicture(code + 10, {200, 400}, true));
}

// A chapter of pages: a background every 10 pages, the overlay laid over it
// every 25 (and gone 5 pages later), a cast set of six sprites every 50, and
// a sprite placed in one of the columns before every page.
QStringList chapter(int pages)
{
    QStringList lines;
    for (int page = 0; page < pages; ++page) {
        if (page % 50 == 0) {
            const int first = page / 50 % 2 * 6 + 1;
            QStringList codes;
            for (int code = first; code < first + 6; ++code)
                codes << QString::number(code);
            lines << QStringLiteral("B ") + codes.join(u',');
        }
        if (page % 10 == 0)
            lines << QStringLiteral("3 %1").arg(page / 10 % 4 + 1);
        if (page % 25 == 0)
            lines << QStringLiteral("4 -1");
        else if (page % 25 == 5)
            lines << QStringLiteral("4 0");
        const int first = page / 50 % 2 * 6 + 1;
        const int code = first + page % 6;
        lines << QStringLiteral("%1 %2").arg(5 + page % 3).arg(page % 7 == 0 ? -code : code);
        lines << QStringLiteral("8 %1 語り手,%2枚目の頁です。,この頁の二行目の文。")
                     .arg(page % 3 + 1)
                     .arg(page + 1);
    }
    return lines;
}

// The game window on a generated game, read at the fastest speed.
struct Reading
{
    // Chapters 1 to the last given, of so many pages each.
    explicit Reading(int pages, int chapters = 1)
    {
        writePictures(fixture);
        for (int number = 1; number <= chapters; ++number)
            fixture.writeScenario(number, chapter(pages));
        ResetGameState(fixture.state());
        fixture.state().TransparentColor = kColourKey;
        fixture.state().CurrentChapter = 1;
        fixture.state().MessageSpeed = 3;
        fixture.state().SoundUse = 0;
        window = std::make_unique<GameWindow>(context);
        window->load();
        window->show();
        QCoreApplication::processEvents();
    }
    ~Reading() { window->unload(); }

    bool waiting() const { return !window->lbl_Next().isHidden(); }
    void untilWaiting()
    {
        fixture.host().runUntil([this] { return waiting(); });
    }
    void nextPage()
    {
        int key = 13;
        window->runner().KeyDown(key);
        fixture.host().runFor(0);
        untilWaiting();
    }
    // What the event loop would paint a moment later, at once.
    void paint()
    {
        window->repaint();
        QCoreApplication::processEvents();
    }
    bool trigger(ReaderAction action) { return window->reader().actions().trigger(action); }

    testing::GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    std::unique_ptr<GameWindow> window;
};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<size_t>(share * double(values.size() - 1))];
}

void BM_BackOnePageAtPage400(benchmark::State& state)
{
    Reading reading(500);
    reading.untilWaiting();
    for (int page = 1; page < 400; ++page)
        reading.nextPage();
    const int page400 = reading.window->runner().currentLine();
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        reading.trigger(ReaderAction::BackPage);
        reading.fixture.host().runFor(0);
        reading.paint();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (!reading.waiting() || reading.window->runner().currentLine() >= page400) {
            state.SkipWithError("the page before did not come");
            return;
        }
        // On to page 400 again, untimed.
        reading.nextPage();
    }
    state.counters["median_ms"] = percentile(times, 0.5) * 1000;
    state.counters["worst_ms"] = percentile(times, 1.0) * 1000;
    state.counters["goal_met"] =
        percentile(times, 0.5) <= 0.050 && percentile(times, 1.0) <= 0.100 ? 1 : 0;
}

// The same page read to from the chapter's start, as going on from the kept
// place does.
void BM_ReadToPage399(benchmark::State& state)
{
    Reading reading(500);
    reading.untilWaiting();
    for (int page = 1; page < 400; ++page)
        reading.nextPage();
    const int line = reading.window->pagesRead().at(reading.window->pagesRead().size() - 2).line();
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        reading.window->restart();
        reading.window->runner().readToLine(line, nullptr);
        reading.fixture.host().runUntil([&] { return reading.waiting(); });
        reading.paint();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["median_ms"] = percentile(times, 0.5) * 1000;
    state.counters["worst_ms"] = percentile(times, 1.0) * 1000;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_MemoryOver20000Pages(benchmark::State& state)
{
    constexpr int kPages = 20'000;
    for (auto _ : state) {
        // Chapters 1 to 4 of 5,000 pages each.
        Reading reading(kPages / 4, 4);
        reading.untilWaiting();
        std::vector<double> heap;
        std::vector<double> resident;
        const auto readOn = [&](qsizetype pages) {
            for (qsizetype page = 0; page < pages; ++page)
                reading.nextPage();
        };
        for (int page = 1; page <= kPages; ++page) {
            if (page % 100 == 0) {
                for (int back = 0; back < 5; ++back) {
                    reading.trigger(ReaderAction::BackPage);
                    reading.fixture.host().runFor(0);
                }
                readOn(5);
            }
            if (page % 1000 == 0) {
                // From the backlog, 150 pages back.
                const qsizetype kept = reading.window->pagesRead().size();
                reading.trigger(ReaderAction::Backlog);
                for (int step = 0; step < 150; ++step)
                    reading.window->reader().backlogActions().trigger(ReaderAction::FocusPrevious);
                reading.window->reader().backlogActions().trigger(ReaderAction::PressFocused);
                reading.fixture.host().runFor(0);
                reading.untilWaiting();
                readOn(kept - reading.window->pagesRead().size());
                heap.push_back(heapMegabytes());
                resident.push_back(residentMegabytes());
            }
            if (page < kPages)
                reading.nextPage();
        }
        for (size_t at = 0; at < heap.size(); ++at) {
            const std::string pages = std::to_string((at + 1) * 1000);
            state.counters["heap_MB@" + pages] = heap[at];
            state.counters["rss_MB@" + pages] = resident[at];
        }
        // After the first 2,000 pages the pages kept are full.
        const double settled = *std::max_element(heap.begin() + 1, heap.begin() + 2);
        const double later = *std::max_element(heap.begin() + 2, heap.end());
        state.counters["heap_growth_after_2000_MB"] = later - settled;
        state.counters["pages_kept"] = double(reading.window->pagesRead().size());
    }
}

BENCHMARK(BM_BackOnePageAtPage400)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadToPage399)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOver20000Pages)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir configDir;
    qputenv("QT_QPA_PLATFORM", testing::offscreenPlatform("1920x1080", configDir.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
