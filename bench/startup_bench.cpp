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

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMapTimeout = std::chrono::seconds(20);

std::string programPath(const char* variable, const char* builtIn)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : builtIn;
}

// A private X server for the whole run, started on the first use.
class VirtualDisplay
{
public:
    static VirtualDisplay& instance()
    {
        static VirtualDisplay display;
        return display;
    }

    const std::string& name() const { return m_name; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    ~VirtualDisplay()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start (is it installed? apt-get install xvfb)");
        m_name = ":" + number;

        m_connection = xcb_connect(m_name.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("cannot connect to " + m_name);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Every window mapped as a child of the root window, that is every
        // top-level window without a window manager, reports here.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    pid_t m_pid = -1;
    std::string m_name;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

struct Start
{
    double secondsToMapped;
    double peakMegabytes;
};

void drainEvents(xcb_connection_t* connection)
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
}

// Waits for the MapNotify of a top-level window; returns its id, or 0 when
// the deadline passes first.
xcb_window_t waitForMappedWindow(const VirtualDisplay& display, Clock::time_point deadline)
{
    xcb_connection_t* connection = display.connection();
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const xcb_window_t window =
                mapped && map->event == display.root() && !map->override_redirect ? map->window : 0;
            std::free(event);
            if (window)
                return window;
        }
        if (xcb_connection_has_error(connection))
            return 0;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::max<long long>(1, left.count())));
    }
    return 0;
}

// The window's size, to make sure the window measured is the one expected.
std::pair<int, int> windowSize(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return {0, 0};
    const std::pair<int, int> size{geometry->width, geometry->height};
    std::free(geometry);
    return size;
}

// Starts the program with a settings folder of its own, waits for its first
// top-level window to be mapped, ends it and reads its peak memory.
Start startOnce(const std::string& program)
{
    VirtualDisplay& display = VirtualDisplay::instance();
    const std::filesystem::path scratch = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumieno-bench.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        return std::filesystem::path(pattern);
    }();
    drainEvents(display.connection());

    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
        unsetenv("QT_SCALE_FACTOR");
        unsetenv("QT_SCREEN_SCALE_FACTORS");
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("fork failed");

    const xcb_window_t window = waitForMappedWindow(display, started + kMapTimeout);
    const Clock::time_point mapped = Clock::now();
    const auto size = window ? windowSize(display.connection(), window) : std::pair<int, int>{0, 0};

    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 && Clock::now() < deadline)
        usleep(10'000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    std::filesystem::remove_all(scratch);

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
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
