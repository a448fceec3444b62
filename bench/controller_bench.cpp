// From a controller's button to what the reader sees, in two parts, both
// with the real controller module and the test switch's virtual pad pressed
// through its named pipe at moments of its own (as a reader's thumb is,
// whatever the program is doing):
//
// 1. To the reader's action: the real host in this process, and the time
//    until the host's controller source tells the game of the press and the
//    default mapping names its action ("next-page" for A while reading).
//    That is the wait for SDL's next read of the pads
//    (SdlControllers::kActivePollMs) and the work of one read.
// 2. To the next page drawn: the real program on a private Xvfb, a chapter
//    of one-line pages at the fastest speed, A pressed at a waiting page, and
//    the time until the X DAMAGE events of the game window show the text box
//    painted (the page left, and the next drawn at once in the same turn)
//    and the next-marker painted blue again (the next page waits).
//
//   lumieno_bench_controller [presses]   (200 unless given)
//   LUMIENO_BENCH_PROGRAM overrides the program of part 2.
//
// Run by hand from an optimised build; it prints the median, the 95th
// percentile and the worst of each, and a line starting "WARNING:" when a
// worst is above a frame of 60 Hz (16 ms).

#include "game_session.h"
#include "platform/host/qt_host.h"
#include "platform/input/controller_source.h"
#include "platform/input/sdl_controllers.h"
#include "state/controller_mapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;

double at(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void report(const char* what, const std::vector<double>& latencies)
{
    const double worst = *std::max_element(latencies.begin(), latencies.end());
    std::printf("%s, %zu presses:\n  median %.2f ms, 95th percentile %.2f ms, least %.2f ms, "
                "worst %.2f ms\n",
                what, latencies.size(), at(latencies, 0.5), at(latencies, 0.95), at(latencies, 0.0),
                worst);
    if (worst > kFrameMs)
        std::printf("WARNING: the worst press took %.2f ms, above a frame (%.1f ms)\n", worst,
                    kFrameMs);
}

struct PageLatencies
{
    std::vector<double> painted; // the text box's first paint after the press
    std::vector<double> waits;   // the next page drawn whole, its next-marker shown
};

// Part 2: the real program, A on the virtual pad at each waiting page (or,
// to compare, a click on the next-marker through XTEST).
PageLatencies measureToNextPage(const std::string& program, int presses, bool byClick)
{
    using lumieno::bench::GameSession;
    using lumieno::bench::Sighting;
    const lumieno::bench::ScratchFolder folder;
    const std::filesystem::path pipe = folder.path() / "pad";
    if (::mkfifo(pipe.c_str(), 0600) != 0)
        throw std::runtime_error("no pipe for the virtual pad");
    std::string scenario;
    for (int page = 0; page <= presses; ++page)
        scenario += "8,2,Ann," + std::string(1, static_cast<char>('A' + page % 26)) + "\n";
    setenv("LUMIENO_TEST_CONTROLLER", pipe.c_str(), 1);
    // The fastest speed ("最速"): a page is drawn whole at once.
    GameSession session(program, scenario, {3, 0, 3});
    unsetenv("LUMIENO_TEST_CONTROLLER");
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd < 0)
        throw std::runtime_error("the program did not open the virtual pad's pipe");
    // The page waits once the next-marker shows; the repaint that showed it
    // may come close behind the one that hid it, as one sighting.
    const auto markerShown = [&session](Clock::time_point deadline) {
        while (!session.nextMarkerShown()) {
            if (Clock::now() > deadline)
                throw std::runtime_error(
                    "timed out waiting for a page to wait (next-marker shown)");
            session.idle(std::chrono::microseconds(500));
        }
        return session.lastDamage(Sighting::Kind::NextMarkerPainted);
    };
    // The first page is drawn whole with the window's first paint.
    markerShown(Clock::now() + std::chrono::seconds(10));
    // The pad is read every few milliseconds once it is plugged in.
    session.idle(std::chrono::milliseconds(500));
    if (byClick)
        session.pointTo(lumieno::bench::layout::kNextMarker.centreX(),
                        lumieno::bench::layout::kNextMarker.centreY());
    PageLatencies latencies;
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pause(20, 45); // milliseconds
    for (int i = 0; i < presses; ++i) {
        session.idle(std::chrono::milliseconds(pause(random)));
        Clock::time_point pressed = Clock::now();
        if (byClick)
            pressed = session.click();
        else if (::write(fd, "tap a\n", 6) != 6)
            throw std::runtime_error("could not write to the virtual pad's pipe");
        const Sighting painted =
            session.waitFor(Sighting::Kind::TextBoxPainted, pressed + std::chrono::seconds(5),
                            "the page to be left after A");
        const Clock::time_point waits = markerShown(pressed + std::chrono::seconds(5));
        latencies.painted.push_back(msBetween(pressed, painted.at));
        latencies.waits.push_back(msBetween(pressed, waits));
    }
    ::close(fd);
    return latencies;
}

} // namespace

int main(int argc, char* argv[])
{
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir folder;
    const QByteArray pipe = QFile::encodeName(folder.filePath("pad"));
    if (::mkfifo(pipe.constData(), 0600) != 0) {
        std::perror("mkfifo");
        return 1;
    }
    qputenv("LUMIENO_TEST_CONTROLLER", pipe);
    // The module writes each report out under the test switch: not here.
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;
    QCoreApplication application(argc, argv);
    lumieno::QtHost host(QDir::currentPath());

    std::mutex lock;
    std::vector<Clock::time_point> written(static_cast<size_t>(presses));
    std::vector<double> latencies;
    std::atomic<bool> connected = false;
    const lumieno::ControllerMapping mapping;
    host.controllers().setHandler([&](const lumieno::ControllerEvent& event) {
        const Clock::time_point now = Clock::now();
        if (event.kind == lumieno::ControllerEvent::Kind::Connected)
            connected = true;
        if (event.kind != lumieno::ControllerEvent::Kind::Pressed)
            return;
        if (mapping.action(lumieno::ControllerContext::Reading, event.input).isEmpty())
            return;
        const std::lock_guard<std::mutex> guard(lock);
        const size_t index = latencies.size();
        latencies.push_back(
            std::chrono::duration<double, std::milli>(now - written[index]).count());
        if (static_cast<int>(latencies.size()) == presses)
            QCoreApplication::quit();
    });
    const Clock::time_point loading = Clock::now();
    host.startControllers();
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loading).count();
    if (!host.readsControllers()) {
        std::printf("the controller module did not start\n");
        return 1;
    }

    std::thread thumb([&] {
        const int fd = ::open(pipe.constData(), O_WRONLY);
        std::mt19937 random(29);
        std::uniform_int_distribution<int> pause(20'000, 45'000); // microseconds
        while (!connected)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < presses; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            {
                const std::lock_guard<std::mutex> guard(lock);
                written[static_cast<size_t>(i)] = Clock::now();
            }
            if (::write(fd, "press a\n", 8) != 8)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            if (::write(fd, "release a\n", 10) != 10)
                break;
        }
        ::close(fd);
    });
    QCoreApplication::exec();
    thumb.join();

    report("From a press on the pad to the reader's action", latencies);
    std::printf("  (reads of the pads every %d ms); loading the module and starting SDL's "
                "controllers took %.1f ms\n",
                lumieno::SdlControllers::kActivePollMs, loadMs);
    std::fflush(stdout);

    const std::string program =
        lumieno::bench::programPath("LUMIENO_BENCH_PROGRAM", LUMIENO_PROGRAM);
    try {
        const PageLatencies pages = measureToNextPage(program, presses, false);
        report("From A on the pad at a waiting page to the text box painted", pages.painted);
        report("From A on the pad at a waiting page to the next page drawn and waiting",
               pages.waits);
        std::fflush(stdout);
        const PageLatencies clicks = measureToNextPage(program, presses, true);
        report("The same from a click on the next-marker (XTEST), to compare", clicks.waits);
    } catch (const std::exception& error) {
        std::printf("The next page drawn was not measured: %s\n", error.what());
    }
    return 0;
}
