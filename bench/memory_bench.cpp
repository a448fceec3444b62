// The player's memory at the demo game's first waiting page, as a player
// meets it: a new game from the title screen, the page clicked whole once it
// starts typing (which changes nothing it holds), and the resident memory
// read from /proc once ▼ shows. At scale 1, at scale 4 reached by the view
// keys from there, and at scale 4 from the start (stored in the settings).
// Beside it, the backing stores of the windows on the screen at each scale
// (four bytes a pixel), which are what a larger scale has to cost.
//
// It runs its own Xvfb (large enough for scale 4) and runs the scenarios in
// turn, each round one of each, so that all see the same machine; it prints
// the median, least and most of each. Run by hand from an optimised build:
//
//   lumieno_bench_memory [--rounds N] [--scale-one-only] [--controllers]
//
// --controllers adds scale 1 with the controllers turned off in the store
// (the controller module never loaded) and with the test switch's virtual
// pad plugged in.
//   LUMIENO_BENCH_PROGRAM overrides the program (its folder holds the game).
//
// It always exits 0 unless the program cannot be driven; a line starting
// "WARNING:" says the memory at scale 1 is above the 45 MB it should stay
// under (the machines it runs on are shared: it is a report, not a test).

#include "x_display.h"

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumieno::bench;

constexpr auto kWindowTimeout = std::chrono::seconds(20);
constexpr auto kPageTimeout = std::chrono::seconds(20);
constexpr double kWarnMegabytes = 45.0;
constexpr int kTitleSize = 300;
constexpr int kGameWidth = 605;
constexpr int kGameHeight = 521;
// In the game window at scale 1 (twips / 15): the text box and ▼.
constexpr int kTextX = 120 / 15, kTextY = 6480 / 15, kTextW = 8535 / 15, kTextH = 1215 / 15;
constexpr int kMarkX = 8700 / 15, kMarkY = 7500 / 15, kMarkW = 255 / 15, kMarkH = 240 / 15;
// The centre of the title's new-game picture at scale 1.
constexpr int kNewX = 1800 / 15 + 885 / 30, kNewY = 1695 / 15 + 315 / 30;
constexpr uint32_t kPlusKeysym = 0x2b; // "+"

struct Memory
{
    double rss = 0, anon = 0, file = 0, shmem = 0; // MB
    bool soundModule = false;
    bool controllerModule = false;
};

Memory readMemory(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const auto field = [&](const char* name, double& to) {
        if (line.rfind(name, 0) == 0)
            to = std::strtod(line.c_str() + std::strlen(name), nullptr) / 1024.0;
    };
    while (std::getline(status, line)) {
        field("VmRSS:", memory.rss);
        field("RssAnon:", memory.anon);
        field("RssFile:", memory.file);
        field("RssShmem:", memory.shmem);
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    while (std::getline(maps, line)) {
        memory.soundModule = memory.soundModule || line.find("lumieno_sound") != std::string::npos;
        memory.controllerModule =
            memory.controllerModule || line.find("lumieno_controller") != std::string::npos;
    }
    return memory;
}

// Whether the window at the scale shows ▼.
bool markerShown(const VirtualDisplay& display, xcb_window_t window, int scale)
{
    return showsMarkerBlue(display, window, kMarkX * scale, kMarkY * scale, kMarkW * scale,
                           kMarkH * scale);
}

void waitFor(const char* what, Clock::duration timeout, const std::function<bool()>& done)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline)
            throw std::runtime_error(std::string("timed out waiting for ") + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Waits for the first paint of the text box, then clicks it: the page is
// shown whole and waits.
void pageWaits(const VirtualDisplay& display, EventStream& events, xcb_window_t window,
               const WindowGeometry& at, int scale)
{
    events.watchDrawing(window);
    const Clock::time_point deadline = Clock::now() + kPageTimeout;
    for (;;) {
        const std::optional<ScreenEvent> event = events.next(deadline);
        if (!event)
            throw std::runtime_error("the first page was never typed");
        if (event->kind == ScreenEvent::Kind::Damaged && event->window == window &&
            event->area.y >= (kTextY + 4) * scale && event->area.y < (kTextY + kTextH) * scale &&
            event->area.x >= kTextX * scale && event->area.x < (kTextX + kTextW) * scale)
            break;
    }
    clickAt(display, at.x + (kTextX + kTextW / 2) * scale, at.y + (kTextY + kTextH / 2) * scale);
    waitFor("the first page to wait", kPageTimeout,
            [&] { return markerShown(display, window, scale); });
}

enum class Scenario
{
    ScaleOne,
    ScaleFourByKeys,
    ScaleFourFromStart,
    // At scale 1 with the controllers turned off in the store (the module
    // never loaded), and with the test switch's virtual pad plugged in.
    ScaleOneControllersOff,
    ScaleOneWithAPad,
};

// One start of the player to its first waiting page in the scenario.
Memory measure(const std::string& program, Scenario scenario)
{
    VirtualDisplay& display = VirtualDisplay::instance();
    const ScratchFolder scratch;
    const int startScale = scenario == Scenario::ScaleFourFromStart ? 4 : 1;
    if (startScale != 1 || scenario == Scenario::ScaleOneControllersOff) {
        std::filesystem::create_directories(scratch.path() / "lumieno");
        std::ofstream(scratch.path() / "lumieno" / "lumieno.ini")
            << "[view]\nScale=" << startScale << "\n"
            << (scenario == Scenario::ScaleOneControllersOff ? "[controller]\nenabled=0\n" : "");
    }
    // The virtual pad's pipe: the program holds it open itself.
    const std::filesystem::path pad = scratch.path() / "pad";
    if (scenario == Scenario::ScaleOneWithAPad) {
        if (::mkfifo(pad.c_str(), 0600) != 0)
            throw std::runtime_error("no pipe for the virtual pad");
        setenv("LUMIENO_TEST_CONTROLLER", pad.c_str(), 1);
    }
    EventStream events(display);
    events.clear();
    const pid_t pid = startOnDisplay(display, program, scratch.path());
    unsetenv("LUMIENO_TEST_CONTROLLER");
    try {
        const xcb_window_t title = waitForMappedWindow(events, Clock::now() + kWindowTimeout);
        const WindowGeometry titleAt = windowGeometry(display.connection(), title);
        if (!title || titleAt.width != kTitleSize * startScale)
            throw std::runtime_error("the title screen was not shown");
        // The first paint of the title before the click.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        clickAt(display, titleAt.x + kNewX * startScale, titleAt.y + kNewY * startScale);
        const xcb_window_t game = waitForMappedWindow(events, Clock::now() + kWindowTimeout);
        WindowGeometry gameAt = windowGeometry(display.connection(), game);
        if (!game || gameAt.width != kGameWidth * startScale)
            throw std::runtime_error("the game window was not shown");
        pageWaits(display, events, game, gameAt, startScale);
        int scale = startScale;
        if (scenario == Scenario::ScaleFourByKeys) {
            // Through every step the keys offer (1.25, 1.5, 2, 3), as a reader
            // going up from 1 would.
            int width = gameAt.width;
            while (width < kGameWidth * 4) {
                pressWithControl(display, kPlusKeysym);
                waitFor("the next scale", kWindowTimeout, [&] {
                    const int now = windowGeometry(display.connection(), game).width;
                    if (now == width)
                        return false;
                    width = now;
                    return true;
                });
            }
            scale = 4;
            waitFor("the page at scale 4", kPageTimeout,
                    [&] { return markerShown(display, game, scale); });
        }
        // What settles after the paint (the sound playing on).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Memory memory = readMemory(pid);
        if (std::getenv("LUMIENO_BENCH_MAPS")) {
            // The largest mappings, for looking into where the memory goes.
            const std::string command = "awk '/^[0-9a-f]+-/{n=$6} /^Rss:/{r[n]+=$2} "
                                        "END{for(k in r) print r[k], k}' /proc/" +
                                        std::to_string(pid) + "/smaps | sort -rn | head -12";
            std::fflush(stdout);
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "could not read the mappings\n");
        }
        endProcess(pid);
        return memory;
    } catch (...) {
        endProcess(pid);
        throw;
    }
}

struct Series
{
    const char* name;
    Scenario scenario;
    std::vector<Memory> runs;
};

std::string figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%6.1f MB (%.1f-%.1f)", median(values), values.front(),
                  values.back());
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    int rounds = 5;
    bool scaleOneOnly = false;
    bool controllers = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--scale-one-only") == 0)
            scaleOneOnly = true;
        else if (std::strcmp(argv[i], "--controllers") == 0)
            controllers = true;
    }
    // The game window at scale 4 is 2420 x 2084.
    VirtualDisplay::useScreenSize(2560, 2200);
    const std::string program = programPath("LUMIENO_BENCH_PROGRAM", LUMIENO_PROGRAM);
    std::vector<Series> series{{"scale 1", Scenario::ScaleOne, {}}};
    if (controllers) {
        series.push_back({"scale 1, controllers off", Scenario::ScaleOneControllersOff, {}});
        series.push_back({"scale 1, a pad plugged in", Scenario::ScaleOneWithAPad, {}});
    }
    if (!scaleOneOnly) {
        series.push_back({"scale 4 by the keys", Scenario::ScaleFourByKeys, {}});
        series.push_back({"scale 4 from the start", Scenario::ScaleFourFromStart, {}});
    }
    try {
        for (int round = 0; round < rounds; ++round)
            for (Series& s : series)
                s.runs.push_back(measure(program, s.scenario));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumieno_bench_memory: %s\n", error.what());
        return 1;
    }

    std::printf("Resident memory at the demo game's first waiting page, %d rounds "
                "(median, least-most):\n",
                rounds);
    std::printf("%-26s %-26s %-26s %-26s %-26s %-14s %s\n", "", "RSS", "anonymous", "files",
                "shared (backing stores)", "sound module", "controller module");
    double scaleOne = 0;
    for (const Series& s : series) {
        std::vector<double> rss, anon, file, shmem;
        bool sound = true;
        bool controller = true;
        for (const Memory& m : s.runs) {
            rss.push_back(m.rss);
            anon.push_back(m.anon);
            file.push_back(m.file);
            shmem.push_back(m.shmem);
            sound = sound && m.soundModule;
            controller = controller && m.controllerModule;
        }
        if (s.scenario == Scenario::ScaleOne)
            scaleOne = median(rss);
        std::printf("%-26s %-26s %-26s %-26s %-26s %-14s %s\n", s.name, figures(rss).c_str(),
                    figures(anon).c_str(), figures(file).c_str(), figures(shmem).c_str(),
                    sound ? "loaded" : "NOT LOADED", controller ? "loaded" : "not loaded");
    }
    const auto store = [](int width, int height, int scale) {
        return width * scale * height * scale * 4 / 1048576.0;
    };
    std::printf("Backing stores of the windows on the screen: the game window %.1f MB at scale "
                "1, %.1f MB at scale 4 (the title window beneath it %.1f MB and %.1f MB)\n",
                store(kGameWidth, kGameHeight, 1), store(kGameWidth, kGameHeight, 4),
                store(kTitleSize, kTitleSize, 1), store(kTitleSize, kTitleSize, 4));
    if (scaleOne > kWarnMegabytes)
        std::printf("WARNING: %.1f MB resident at the first waiting page at scale 1, above %.0f "
                    "MB\n",
                    scaleOne, kWarnMegabytes);
    return 0;
}
