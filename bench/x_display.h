#pragma once

// What the benchmarks of the real program share: a private Xvfb, a stream of
// the X events they watch, stamped on arrival, and starting and ending the
// program on that display.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace lumieno::bench {

using Clock = std::chrono::steady_clock;

// The program named by the environment variable, or the one built with the
// benchmark.
std::string programPath(const char* variable, const char* builtIn);

// A private X server for the whole run, started on the first use, with a
// connection that sees every top-level window mapped or unmapped.
class VirtualDisplay
{
public:
    static VirtualDisplay& instance();
    // The screen's size, before the first instance() (1024 x 768 unless set).
    static void useScreenSize(int width, int height);

    const std::string& name() const { return m_name; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    ~VirtualDisplay();

private:
    VirtualDisplay();

    pid_t m_pid = -1;
    std::string m_name;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// One X event the benchmarks look at, with the moment it reached this process.
struct ScreenEvent
{
    enum class Kind
    {
        Mapped,   // a top-level window was mapped
        Unmapped, // a top-level window was unmapped
        Damaged,  // a rectangle of a watched window was drawn
    };
    Kind kind;
    Clock::time_point arrived;
    xcb_window_t window = 0;
    xcb_rectangle_t area{};  // the damaged rectangle, in the window's coordinates
    uint32_t serverTime = 0; // the server's time of the damage, in milliseconds
};

// The events of the display in the order the server sent them. Every event is
// stamped with the steady clock as soon as it is read from the connection.
class EventStream
{
public:
    explicit EventStream(const VirtualDisplay& display);

    // Reports every drawing into the window from now on, one rectangle an
    // event (needs the DAMAGE extension).
    void watchDrawing(xcb_window_t window);
    // The next event, or nothing once the deadline has passed.
    std::optional<ScreenEvent> next(Clock::time_point deadline);
    // Reads what has arrived, so that it is stamped before a request that
    // waits for its reply (events that come during that wait are stamped
    // when it ends, late by at most one round trip).
    void takeArrived();
    // Forgets every event read so far.
    void clear();

private:
    void read(xcb_generic_event_t* event, Clock::time_point arrived);

    const VirtualDisplay& m_display;
    uint8_t m_damageEvent = 0;
    std::deque<ScreenEvent> m_queue;
};

// For every damage event read so far, in milliseconds: its arrival here less
// the server's time stamp (which counts whole milliseconds of the same
// monotonic clock), so from the delivery delay to that plus 1 ms.
std::vector<double>& damageDelays();

// The next top-level window mapped before the deadline (0 when none was).
xcb_window_t waitForMappedWindow(EventStream& events, Clock::time_point deadline);

struct WindowGeometry
{
    int x = 0, y = 0, width = 0, height = 0;
};
// Where a top-level window is on the screen, and its size.
WindowGeometry windowGeometry(xcb_connection_t* connection, xcb_window_t window);

// A new empty folder under the temporary folder, removed with the object.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Starts a program with the arguments, on the display at scale 1 (or on Qt's
// offscreen platform when there is none), with its settings (and its runtime
// folder) under configHome; its standard output goes to the file given, or
// is thrown away with its error output.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& configHome, const VirtualDisplay* display,
                   const std::filesystem::path& output = {});
// The program alone on the display.
inline pid_t startOnDisplay(const VirtualDisplay& display, const std::string& program,
                            const std::filesystem::path& configHome)
{
    return startProgram(program, {}, configHome, &display);
}
// Waits for the program to end by itself; its exit status, -1 when it was
// killed.
int waitForProgram(pid_t pid);
// Asks the program to end, kills it when it has not within 5 s; returns its
// resource use.
rusage endProcess(pid_t pid);

double median(std::vector<double> values);

// Whether the rectangle of the window shows the blue of the next-marker
// "▼" (RGB(33, 94, 218) on white, its edges blended).
bool showsMarkerBlue(const VirtualDisplay& display, xcb_window_t window, int x, int y, int width,
                     int height);

// Through XTEST on the display: a left click at a point of the screen, and a
// key (by its keysym) pressed and released with Control held.
void clickAt(const VirtualDisplay& display, int x, int y);
void pressWithControl(const VirtualDisplay& display, uint32_t keysym);

} // namespace lumieno::bench
