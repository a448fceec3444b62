#pragma once

// What the benchmarks that start the real program share: a private Xvfb that
// reports every top-level window mapped on it, a scratch folder, a program
// started with a settings folder of its own, and the median of the figures.

#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace lumieno::bench {

using Clock = std::chrono::steady_clock;

// The program the benchmark measures: the environment variable when it is
// set, else the one built with it.
std::string programPath(const char* variable, const char* builtIn);

// A private X server for the whole run, started on the first use.
class VirtualDisplay
{
public:
    static VirtualDisplay& instance();
    ~VirtualDisplay();

    const std::string& name() const { return m_name; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // Forgets the windows mapped so far.
    void drainEvents();
    // Waits for the MapNotify of a top-level window; returns its id, or 0
    // when the deadline passes first.
    xcb_window_t waitForMappedWindow(Clock::time_point deadline);
    // The window's size.
    std::pair<int, int> windowSize(xcb_window_t window);

private:
    VirtualDisplay();

    pid_t m_pid = -1;
    std::string m_name;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// A folder of its own under the temporary folder, removed with the object.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Starts the program on the display (or, without one, headless), with a
// settings folder of its own; its standard output goes to the file, if one is
// given, else with its errors nowhere.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& settings, const VirtualDisplay* display,
                   const std::filesystem::path& output = {});
// Ends it (TERM, then KILL) and gives its resources: ru_maxrss is the peak
// memory in kilobytes on Linux.
rusage endProgram(pid_t pid);
// Waits for it to end by itself and gives its exit status, or -1.
int waitForProgram(pid_t pid);

double median(std::vector<double> values);

} // namespace lumieno::bench
