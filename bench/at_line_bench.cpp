// The author's loop, timed on the real programs:
//
// - lumieno --at FILE:LINE to the last page of the demo game's longest
//   chapter (the one with the most pages), from starting the process to the
//   game window being mapped on a private Xvfb. The window is mapped only
//   once that page is typed out in it, so this is the time to the page on
//   screen. Target: under 1 s.
// - lumieno-check --pages over the whole demo game, headless, from starting
//   the process to its end, with the number of pages. Target: under 10 s.
// - Reading to a line on the real program: lumieno --at to the page after
//   250,000 to 1,000,000 lines of pages (a generated game beside a copy of
//   the program), and after 30,000 sprite lines, from starting the process
//   to the window's title naming the page (the window shows itself after
//   300 ms, saying how far reading has come). Targets: 1,000,000 lines under
//   5 s, 30,000 sprite lines under 1 s; the time grows with the lines.
// - The same to the page after 20,000 and 1,000,000 lines of backgrounds,
//   event pictures (plain and laid over), cast sets and chapter titles, and
//   lumieno-check over each of those games. Targets: 20,000 lines under 1 s,
//   1,000,000 under 10 s, for both programs.
// - lumieno --at on a game of 200,000 files in snd/: to the window being
//   mapped and its title naming the page, then an editor's save of the
//   scenario to the page shown again. Target: the window under 2 s.
// - lumieno-check --pages on generated games of 1,000 and 100,000 pages:
//   its peak memory (RSS) stays the same. The 100,000 pages take some
//   twenty minutes; --benchmark_filter=Pages/1000 runs the small one alone.
//
// Run by hand from an optimised build; not run by ctest. A reading is given
// LUMIENO_BENCH_DEADLINE seconds (120 unless set) to bring its page.
//
//   lumieno_bench_at_line [--benchmark_...]
//   LUMIENO_BENCH_PROGRAM / LUMIENO_BENCH_CHECKER override the two programs.

#include "script/scenario_pages.h"
#include "script/scenario_path.h"
#include "x_display.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>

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

// --- reading to a line ---

// A game of its own in a scratch folder, beside a copy of the player (whose
// folder is the game's): dat/p00 as given, CR LF, and pictures for a cast
// set of three and a background.
std::filesystem::path makeGame(const ScratchFolder& scratch, const std::string& scenario)
{
    const std::filesystem::path game = scratch.path() / "game";
    for (const char* folder : {"dat", "img", "snd"})
        std::filesystem::create_directories(game / folder);
    std::filesystem::copy_file(player(), game / "lumieno");
    std::ofstream(game / "dat" / "p00", std::ios::binary) << scenario;
    for (int n = 1; n <= 3; ++n) {
        QImage sprite(200, 400, QImage::Format_RGB32);
        sprite.fill(QColor(255, 0, 128));
        QPainter(&sprite).fillRect(40, 60 + 20 * n, 120, 300, QColor::fromHsv(n * 100, 200, 200));
        sprite.save(QString::fromStdString((game / "img" / ("ak0" + std::to_string(n))).string()),
                    "PNG");
    }
    QImage back(600, 400, QImage::Format_RGB32);
    back.fill(QColor(30, 144, 90));
    back.save(QString::fromStdString((game / "img" / "back01").string()), "PNG");
    return game;
}

// The window's title, as the program set it.
std::string titleOf(xcb_connection_t* connection, xcb_window_t window)
{
    static const xcb_atom_t name = [connection] {
        const char text[] = "_NET_WM_NAME";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof text - 1, text), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_WM_NAME};
        free(reply);
        return atom;
    }();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
        free(reply);
    }
    return title;
}

// Seconds from the start of `lumieno --at target` in the game to the
// window's title naming the page, and to the window being mapped.
struct Reading
{
    double mapped = 0;
    double page = 0;
};

// How long a reading is given to bring its page.
std::chrono::seconds readingDeadline()
{
    const char* given = std::getenv("LUMIENO_BENCH_DEADLINE");
    return std::chrono::seconds(given ? std::max(1, std::atoi(given)) : 120);
}

Reading readTo(const std::filesystem::path& game, const std::string& target,
               const ScratchFolder& scratch)
{
    VirtualDisplay& display = VirtualDisplay::instance();
    EventStream events(display);
    events.clear();
    const Clock::time_point started = Clock::now();
    const pid_t pid =
        startProgram((game / "lumieno").string(), {"--at", target}, scratch.path(), &display);
    const Clock::time_point deadline = started + readingDeadline();
    const xcb_window_t window = waitForMappedWindow(events, deadline);
    Reading reading;
    reading.mapped = std::chrono::duration<double>(Clock::now() - started).count();
    const std::string wanted = "ルミエノ — " + target;
    while (window && titleOf(display.connection(), window) != wanted && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    reading.page = std::chrono::duration<double>(Clock::now() - started).count();
    endProcess(pid);
    if (!window || Clock::now() >= deadline)
        throw std::runtime_error("the page " + target + " did not come");
    return reading;
}

void runReading(benchmark::State& state, const std::string& scenario, const std::string& target,
                double goalSeconds)
{
    std::vector<double> pages;
    std::vector<double> mapped;
    try {
        const ScratchFolder scratch;
        const std::filesystem::path game = makeGame(scratch, scenario);
        for (auto _ : state) {
            const Reading reading = readTo(game, target, scratch);
            state.SetIterationTime(reading.page);
            pages.push_back(reading.page);
            mapped.push_back(reading.mapped);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["median_ms"] = median(pages) * 1000.0;
    state.counters["mapped_ms"] = median(mapped) * 1000.0;
    state.counters["under_goal"] = median(pages) < goalSeconds ? 1 : 0;
}

// Lines of waiting pages, every one read unseen, before the last page.
void BM_ReadToThePageAfterLinesOfPages(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    std::string scenario;
    for (int i = 0; i < lines; ++i)
        scenario += "8 1 ,p\r\n";
    scenario += "8 1 ,end\r\n";
    state.SetLabel("--at dat/p00:" + std::to_string(lines + 1));
    runReading(state, scenario, "dat/p00:" + std::to_string(lines + 1),
               lines >= 1'000'000 ? 5 : 60);
}

// A cast set, a background and sprite lines over the three columns.
void BM_ReadToThePageAfterSpriteLines(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    std::string scenario = "B 1,2,3\r\n3 1\r\n";
    for (int i = 0; i < lines; ++i)
        scenario += std::to_string(5 + i % 3) + " " + std::to_string(i % 3 + 1) + "\r\n";
    scenario += "8 1 ,end\r\n";
    const std::string target = "dat/p00:" + std::to_string(lines + 3);
    state.SetLabel("--at " + target);
    runReading(state, scenario, target, 1);
}

// --- reading to the end of lines of one kind ---

// What the lines of a generated chapter are made of.
enum class LineKind
{
    Backgrounds,   // "3 n", ten pictures in turn
    EventPictures, // "4 n" and "4 -n", plain and laid over the background
    CastSets,      // "B a,b,c", three sets of three sprites in turn
    ChapterTitles, // "D" and "E" in turn
};

const char* kindName(LineKind kind)
{
    switch (kind) {
    case LineKind::Backgrounds:
        return "backgrounds";
    case LineKind::EventPictures:
        return "event pictures";
    case LineKind::CastSets:
        return "cast sets";
    case LineKind::ChapterTitles:
        return "chapter titles";
    }
    return "";
}

std::string lineOf(LineKind kind, int i)
{
    switch (kind) {
    case LineKind::Backgrounds:
        return "3 " + std::to_string(i % 10 + 1);
    case LineKind::EventPictures:
        return std::string(i % 2 ? "4 -" : "4 ") + std::to_string(i % 10 + 1);
    case LineKind::CastSets: {
        const int first = 3 * (i % 3) + 1;
        return "B " + std::to_string(first) + "," + std::to_string(first + 1) + "," +
               std::to_string(first + 2);
    }
    case LineKind::ChapterTitles:
        return i % 2 ? "E" : "D";
    }
    return {};
}

// A 600 x 400 picture told apart by n, keyed (a block on the colour key) or
// not; a 200 x 400 one for a sprite.
void writePicture(const std::filesystem::path& path, QSize size, int n, bool keyed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(keyed ? QColor(255, 0, 128) : QColor::fromHsv(n * 33 % 360, 120, 160));
    QPainter painter(&image);
    for (int x = 10; x < size.width() - 20; x += 40)
        painter.fillRect(x, 30 + n * 4, 20, size.height() - 80,
                         QColor::fromHsv(n * 51 % 360, 200, 220));
    painter.end();
    image.save(QString::fromStdString(path.string()), "PNG");
}

// The game of makeGame with ten backgrounds, ten event pictures and nine
// sprites, its prologue a background, a cast set, the lines and a last page;
// the other chapters a comment each, for the checker. The target is the
// last page.
std::filesystem::path makeGameOfLines(const ScratchFolder& scratch, LineKind kind, int lines,
                                      std::string& target)
{
    std::string scenario = "B 1,2,3\r\n3 1\r\n5 1\r\n";
    for (int i = 0; i < lines; ++i)
        scenario += lineOf(kind, i) + "\r\n";
    scenario += "8 1 ,end\r\n";
    target = "dat/p00:" + std::to_string(lines + 4);
    const std::filesystem::path game = makeGame(scratch, scenario);
    const std::filesystem::path img = game / "img";
    for (int n = 1; n <= 10; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", n);
        writePicture(img / (std::string("back") + number), {600, 400}, n, false);
        writePicture(img / (std::string("pibent") + number), {600, 400}, n + 10, true);
        if (n <= 9)
            writePicture(img / (std::string("ak") + number), {200, 400}, n + 20, true);
    }
    for (int chapter = 1; chapter <= 5; ++chapter)
        std::ofstream(game / "dat" / ("p0" + std::to_string(chapter)), std::ios::binary)
            << "' no page\r\n";
    return game;
}

// Times a program over the game of lines of the kind and number the
// benchmark's arguments give: run gives the seconds of one run. The goal is
// under 1 s for 20,000 lines, 10 s for more.
void timeOverLines(
    benchmark::State& state, const char* what,
    const std::function<double(const std::filesystem::path& game, const std::string& target,
                               const ScratchFolder& scratch)>& run)
{
    const auto kind = static_cast<LineKind>(state.range(0));
    const auto lines = static_cast<int>(state.range(1));
    std::vector<double> times;
    try {
        const ScratchFolder scratch;
        std::string target;
        const std::filesystem::path game = makeGameOfLines(scratch, kind, lines, target);
        state.SetLabel(std::string(what) + " to " + target + " past " + std::to_string(lines) +
                       " lines of " + kindName(kind));
        for (auto _ : state) {
            const double seconds = run(game, target, scratch);
            state.SetIterationTime(seconds);
            times.push_back(seconds);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["median_ms"] = median(times) * 1000.0;
    state.counters["under_goal"] = median(times) < (lines > 20'000 ? 10.0 : 1.0) ? 1 : 0;
}

// lumieno --at to the last page, to the window's title naming it.
void BM_ReadToTheEndOfLinesOf(benchmark::State& state)
{
    timeOverLines(state, "--at", [](const auto& game, const auto& target, const auto& scratch) {
        return readTo(game, target, scratch).page;
    });
}

// lumieno-check over the same game, from its start to its end.
void BM_CheckTheGameOfLinesOf(benchmark::State& state)
{
    timeOverLines(state, "lumieno-check", [](const auto& game, const auto&, const auto& scratch) {
        const Clock::time_point started = Clock::now();
        const pid_t pid = startProgram(checker(), {game.string()}, scratch.path(), nullptr);
        // The generated chapters never stop, which the checker warns of: the
        // status is not 0.
        if (waitForProgram(pid) < 0)
            throw std::runtime_error("lumieno-check did not end by itself");
        return std::chrono::duration<double>(Clock::now() - started).count();
    });
}

// Both, over 20,000 lines of each kind five times, and over a million,
// which take long enough to be timed once.
void registerLinesOfEachKind(const char* name, void (*function)(benchmark::State&))
{
    for (const auto& [lines, iterations] : {std::pair{20'000, 5}, std::pair{1'000'000, 1}}) {
        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name, function);
        for (int kind = 0; kind <= static_cast<int>(LineKind::ChapterTitles); ++kind)
            registered->Args({kind, lines});
        registered->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
    }
}

// --- a game of many files ---

constexpr QRgb kSecondBackground = 0xC83232;

// The colour in the middle of the scene of the game window (inside the
// scene's border), as the X server has it.
QRgb scenePixel(const VirtualDisplay& display, xcb_window_t window)
{
    xcb_connection_t* connection = display.connection();
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 302, 202, 1, 1, ~0u), nullptr);
    if (!image)
        return 0;
    QRgb colour = 0;
    if (xcb_get_image_data_length(image) >= 4) {
        const uint8_t* pixel = xcb_get_image_data(image);
        colour = qRgb(pixel[2], pixel[1], pixel[0]) & 0xFFFFFF;
    }
    std::free(image);
    return colour;
}

// lumieno --at on a game whose snd/ holds 200,000 files: the window mapped,
// its title naming the page, and after an editor's save of the scenario (a
// new file renamed over it) with another text, the window's title naming
// the page again once it is shown anew.
void BM_AtLineOnAGameOfManyFiles(benchmark::State& state)
{
    const auto files = static_cast<int>(state.range(0));
    std::vector<double> pages;
    std::vector<double> mapped;
    std::vector<double> reloads;
    try {
        const ScratchFolder scratch;
        const std::filesystem::path game = makeGame(scratch, "");
        QImage back(600, 400, QImage::Format_RGB32);
        back.fill(QColor::fromRgb(kSecondBackground));
        back.save(QString::fromStdString((game / "img" / "back02").string()), "PNG");
        for (int i = 0; i < files; ++i)
            std::ofstream(game / "snd" / ("s" + std::to_string(100000 + i) + ".wav"));
        state.SetLabel(std::to_string(files) + " files in snd/, --at dat/p00:3");
        VirtualDisplay& display = VirtualDisplay::instance();
        for (auto _ : state) {
            std::ofstream(game / "dat" / "p00", std::ios::binary)
                << "3 1\r\n8 1 ,one\r\n8 1 ,two\r\n";
            EventStream events(display);
            events.clear();
            const Clock::time_point started = Clock::now();
            const pid_t pid = startProgram((game / "lumieno").string(), {"--at", "dat/p00:3"},
                                           scratch.path(), &display);
            const Clock::time_point deadline = started + readingDeadline();
            const xcb_window_t window = waitForMappedWindow(events, deadline);
            mapped.push_back(std::chrono::duration<double>(Clock::now() - started).count());
            const std::string wanted = "ルミエノ — dat/p00:3";
            while (window && titleOf(display.connection(), window) != wanted &&
                   Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const double page = std::chrono::duration<double>(Clock::now() - started).count();
            if (!window || Clock::now() >= deadline) {
                endProcess(pid);
                throw std::runtime_error("the page did not come");
            }
            // The save: another background, seen in the middle of the scene
            // once the page is shown anew.
            std::ofstream(game / "dat" / "p00.new~", std::ios::binary)
                << "3 2\r\n8 1 ,one\r\n8 1 ,two\r\n";
            const Clock::time_point saved = Clock::now();
            std::filesystem::rename(game / "dat" / "p00.new~", game / "dat" / "p00");
            bool reloaded = false;
            while (!reloaded && Clock::now() < saved + std::chrono::seconds(10)) {
                reloaded = scenePixel(display, window) == kSecondBackground;
                if (!reloaded)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            const double reload = std::chrono::duration<double>(Clock::now() - saved).count();
            endProcess(pid);
            if (!reloaded)
                throw std::runtime_error("the save was not shown");
            state.SetIterationTime(page);
            pages.push_back(page);
            reloads.push_back(reload);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["page_ms"] = median(pages) * 1000.0;
    state.counters["mapped_ms"] = median(mapped) * 1000.0;
    state.counters["reload_ms"] = median(reloads) * 1000.0;
    state.counters["under_2s"] = median(pages) < 2.0 ? 1 : 0;
}

// --- --pages memory ---

// The peak memory of lumieno-check --pages over a game of that many pages,
// in MB, and its time in seconds.
void BM_PagesPeakMemory(benchmark::State& state)
{
    const auto pages = static_cast<int>(state.range(0));
    try {
        const ScratchFolder scratch;
        const std::filesystem::path game = scratch.path() / "game";
        std::filesystem::create_directories(game / "dat");
        {
            std::ofstream chapter(game / "dat" / "p00", std::ios::binary);
            for (int i = 0; i < pages; ++i)
                chapter << "8 1 ," << i << "\r\n";
        }
        for (int chapter = 1; chapter <= 5; ++chapter)
            std::ofstream(game / "dat" / ("p0" + std::to_string(chapter)), std::ios::binary)
                << "' no page\r\n";
        long peakKb = 0;
        for (auto _ : state) {
            const std::filesystem::path out = scratch.path() / "pages";
            std::filesystem::remove_all(out);
            const Clock::time_point started = Clock::now();
            const pid_t pid = startProgram(
                checker(),
                {"--max-pages", std::to_string(pages), "--pages", out.string(), game.string()},
                scratch.path(), nullptr);
            int status = 0;
            rusage usage{};
            if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0)
                throw std::runtime_error("lumieno-check --pages failed");
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
            peakKb = usage.ru_maxrss;
        }
        state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
        state.counters["pages"] = pages;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

} // namespace

BENCHMARK(BM_ReadToThePageAfterLinesOfPages)
    ->Arg(250'000)
    ->Arg(500'000)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReadToThePageAfterSpriteLines)
    ->Arg(30'000)
    ->Arg(60'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
const bool kLinesOfEachKind =
    (registerLinesOfEachKind("BM_ReadToTheEndOfLinesOf", BM_ReadToTheEndOfLinesOf),
     registerLinesOfEachKind("BM_CheckTheGameOfLinesOf", BM_CheckTheGameOfLinesOf), true);
BENCHMARK(BM_AtLineOnAGameOfManyFiles)
    ->Arg(200'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PagesPeakMemory)
    ->Name("Pages")
    ->Arg(1000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_AtLastPageOfTheLongestChapter)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PagesOfTheWholeDemoGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
