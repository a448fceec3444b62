// From a controller's button to the reader's action: the real host and the
// real controller module, with the test switch's virtual pad pressed through
// its named pipe by another thread at moments of its own (as a reader's
// thumb is, whatever the program is doing), and the time until the host's
// controller source tells the game of the press and the default mapping
// names its action ("next-page" for A while reading). That is the wait for
// SDL's next read of the pads (SdlControllers::kActivePollMs) and the work
// of one read; the drawing of the next page comes on top once the action
// moves a page on.
//
//   lumieno_bench_controller [presses]   (200 unless given)
//
// Run by hand from an optimised build; it prints the median, the 95th
// percentile and the worst, and a line starting "WARNING:" when the worst is
// above a frame of 60 Hz (16 ms).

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
#include <mutex>
#include <random>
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

    const double worst = *std::max_element(latencies.begin(), latencies.end());
    std::printf("From a press on the pad to the reader's action, %d presses (reads of the pads "
                "every %d ms):\n  median %.2f ms, 95th percentile %.2f ms, least %.2f ms, "
                "worst %.2f ms\n",
                presses, lumieno::SdlControllers::kActivePollMs, at(latencies, 0.5),
                at(latencies, 0.95), at(latencies, 0.0), worst);
    std::printf("  loading the module and starting SDL's controllers took %.1f ms\n", loadMs);
    if (worst > kFrameMs)
        std::printf("WARNING: the worst press took %.2f ms, above a frame (%.1f ms)\n", worst,
                    kFrameMs);
    return 0;
}
