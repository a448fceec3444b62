/*
 * Runs a private Xvfb, turns what happens on it into a queue of timed events, and sends it mouse
 * and key input. A screen size has to be chosen before the first call to
 * VirtualDisplay::instance(), which starts the server and connects to it. An EventStream then
 * reads that connection: takeArrived stamps and sorts what has come in, and next hands it out one
 * event at a time, with drawing included for windows passed to watchDrawing. Events are removed
 * from the connection as they are read, so two streams on one display would each see only part of
 * them. Programs are started in an environment of their own and must be reaped by waitForProgram
 * or endProcess.
 */
#include "x_display.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace lumieno::bench {

namespace {

// The server stamps events with the monotonic clock in whole milliseconds,
// 32 bits wide: the clock behind Clock.
double delaySinceServerTime(Clock::time_point arrived, uint32_t serverTime)
{
    // 2^32 milliseconds, about 49.7 days, after which the server's stamp starts again at 0.
    constexpr double kWrap = 4294967296.0;
    const double arrivedMs =
        std::chrono::duration<double, std::milli>(arrived.time_since_epoch()).count();
    double delay = std::fmod(arrivedMs, kWrap) - serverTime;
    // Corrects for a wrap between stamp and arrival: a stamp of 4294967290 and an arrival at 4
    // after the wrap give -4294967286, and adding 2^32 makes it 10 ms. Small negative values are
    // left as they are.
    if (delay < -kWrap / 2)
        delay += kWrap;
    return delay;
}

} // namespace

// One list for the whole process, whichever stream reads the event. EventStream::read adds to it,
// so it also holds the delays of events that clear() later throws away.
std::vector<double>& damageDelays()
{
    static std::vector<double> delays;
    return delays;
}

// An empty variable is treated like a missing one, so the result is then the built-in path.
std::string programPath(const char* variable, const char* builtIn)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : builtIn;
}

namespace {

std::string& screenSize()
{
    // Kept inside a function so that it is initialised on first use, whatever the order of static
    // initialisation between files.
    static std::string size = "1024x768x24";
    return size;
}

} // namespace

// Has an effect only before the first call to instance(), since the size is read once, when the
// server is launched. 3840 and 2160 give "3840x2160x24", the last figure being the colour depth.
void VirtualDisplay::useScreenSize(int width, int height)
{
    screenSize() = std::to_string(width) + "x" + std::to_string(height) + "x24";
}

VirtualDisplay& VirtualDisplay::instance()
{
    // A constructor that throws leaves the object unbuilt, so a later call starts over. Once
    // built, it lives until normal exit.
    static VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay()
{
    // The pipe carries one line from Xvfb: the display number it has chosen.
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
        // The server announces itself through -displayfd only when it accepts connections, so no
        // retry loop is needed. -noreset keeps its state when the last client disconnects.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screenSize().c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Only the child may hold the write end now; otherwise a failed start would leave the read
    // below blocked instead of ending it.
    close(fds[1]);
    std::string number;
    char c;
    // Ends at the newline on success, or at end of file with nothing read when Xvfb could not be
    // run.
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
    // Sends the buffered request now, so that windows mapped from here on are reported.
    xcb_flush(m_connection);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    // The server is a child process, so after TERM it is also waited for and leaves no zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

EventStream::EventStream(const VirtualDisplay& display) : m_display(display) {}

void EventStream::watchDrawing(xcb_window_t window)
{
    xcb_connection_t* connection = m_display.connection();
    // Zero means the extension has not been set up yet; this is done once per stream, for the
    // first window watched.
    if (m_damageEvent == 0) {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_damage_id);
        if (!extension || !extension->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        // The extension query may have waited for the server. Events that came in meanwhile are
        // stamped here, before the version request waits again.
        takeArrived();
        // The extension takes no other request before its version is agreed.
        xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
            connection,
            xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION,
                                     XCB_DAMAGE_MINOR_VERSION),
            nullptr);
        if (!version)
            throw std::runtime_error("the DAMAGE extension did not answer");
        std::free(version);
        // The server assigns extension event numbers at run time, so the type to compare with is
        // the extension's base plus the event's offset.
        m_damageEvent = static_cast<uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY);
    }
    // The damage object goes with the window when the window is destroyed.
    xcb_damage_create(connection, xcb_generate_id(connection), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection);
}

// Sorts one event into the queue and drops kinds it does not know. The event still belongs to the
// caller, so the fields needed are copied out.
void EventStream::read(xcb_generic_event_t* event, Clock::time_point arrived)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        // Popups such as menus are override-redirect and are left out, so a Mapped event stands
        // for an ordinary top-level window.
        if (map->event == m_display.root() && !map->override_redirect)
            m_queue.push_back({ScreenEvent::Kind::Mapped, arrived, map->window});
    } else if (type == XCB_UNMAP_NOTIFY) {
        const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        // An unmap event has no override-redirect field, so a popup's unmapping is queued although
        // its mapping was not.
        if (unmap->event == m_display.root())
            m_queue.push_back({ScreenEvent::Kind::Unmapped, arrived, unmap->window});
    } else if (m_damageEvent != 0 && type == m_damageEvent) {
        const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        // The non-zero check in this condition matters: X errors arrive with type 0 and would
        // otherwise pass for damage before the extension is set up.
        m_queue.push_back({ScreenEvent::Kind::Damaged, arrived, damage->drawable, damage->area,
                           damage->timestamp});
        damageDelays().push_back(delaySinceServerTime(arrived, damage->timestamp));
    }
}

void EventStream::takeArrived()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_display.connection())) {
        // The arrival time is when the event is taken from xcb, read anew for each event.
        read(event, Clock::now());
        std::free(event);
    }
}

void EventStream::clear()
{
    // Reads first and empties afterwards, so that events still waiting on the connection are
    // dropped along with the queued ones.
    takeArrived();
    m_queue.clear();
}

// Gives the oldest event, or nothing at the deadline or on a lost connection. The queue is looked
// at before the clock, so an event that is already there is returned even when the deadline has
// passed.
std::optional<ScreenEvent> EventStream::next(Clock::time_point deadline)
{
    xcb_connection_t* connection = m_display.connection();
    for (;;) {
        if (m_queue.empty())
            takeArrived();
        if (!m_queue.empty()) {
            const ScreenEvent event = m_queue.front();
            m_queue.pop_front();
            return event;
        }
        // A lost connection stays readable, so without this check the loop would spin until the
        // deadline.
        if (xcb_connection_has_error(connection))
            return std::nullopt;
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return std::nullopt;
        // Woken by the first byte that arrives, or at the deadline to the
        // microsecond.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // Splits the time left into seconds and nanoseconds: 1.5 s becomes 1 and 500000000.
        const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                               static_cast<long>(ns % 1'000'000'000)};
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        // The result is not needed: after data, a timeout or a signal the loop checks queue and
        // clock again. Part of an event may also wake it, and then it simply waits once more.
        ppoll(&fd, 1, &timeout, nullptr);
    }
}

xcb_window_t waitForMappedWindow(EventStream& events, Clock::time_point deadline)
{
    // Drawing and unmap events met on the way are consumed and lost to later calls of next().
    while (const std::optional<ScreenEvent> event = events.next(deadline)) {
        if (event->kind == ScreenEvent::Kind::Mapped)
            return event->window;
    }
    return 0;
}

WindowGeometry windowGeometry(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    // No reply comes for a window that no longer exists; the caller then gets a value-initialised
    // geometry.
    if (!geometry)
        return {};
    // Without a window manager a top-level window is a child of the root
    // window, so its position is its place on the screen.
    const WindowGeometry result{geometry->x, geometry->y, geometry->width, geometry->height};
    std::free(geometry);
    return result;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumieno-bench.XXXXXX").string();
    // The name is completed in place, which makes the folder unique to this object.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Errors go into this variable, since an exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& configHome, const VirtualDisplay* display,
                   const std::filesystem::path& output)
{
    // The pointers borrow from the caller's strings, which live until the child has called execv.
    // The program's own path comes first, as argv[0].
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (display) {
            setenv("DISPLAY", display->name().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            unsetenv("DISPLAY");
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        // These changes are made after the fork, so they reach only the child. With its own
        // settings folder it neither reads nor changes the user's configuration.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", configHome.c_str(), 1);
        // Scaling set in the caller's environment would alter window sizes and drawing cost, so it
        // is not passed on.
        unsetenv("QT_SCALE_FACTOR");
        unsetenv("QT_SCREEN_SCALE_FACTORS");
        unsetenv("QT_ENABLE_HIGHDPI_SCALING");
        const int null = ::open("/dev/null", O_WRONLY);
        // Without an output file both streams go to /dev/null. A file is emptied first and is
        // created readable by its owner only.
        const int out =
            output.empty() ? null : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // A program that cannot be run shows up as exit status 127 in waitForProgram, not as an
        // exception here.
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return pid;
}

int waitForProgram(pid_t pid)
{
    int status = 0;
    // Death by a signal and a failed wait both give -1, which no normal exit status can be.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// TERM gives the program up to 5 seconds to close, checked every 10 ms. The usage comes from the
// wait4 call that reaps it, so the pid must be a child not yet waited for.
rusage endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 && Clock::now() < deadline)
        usleep(10'000);
    // Still 0 means it has not ended; after KILL the wait may block, as that signal cannot be
    // ignored.
    if (ended == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    return usage;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value, an even one the mean of the middle two: 10, 20, 40, 50
    // gives 30. The empty case is tested first because n / 2 - 1 would wrap around.
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

} // namespace lumieno::bench

namespace lumieno::bench {

// The position is in root window coordinates, so a point inside a window needs the window's own
// position added, as windowGeometry gives it.
void clickAt(const VirtualDisplay& display, int x, int y)
{
    xcb_connection_t* connection = display.connection();
    // Detail 0 makes the motion absolute rather than relative to the pointer.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, display.root(),
                        static_cast<int16_t>(x), static_cast<int16_t>(y), XCB_NONE);
    xcb_flush(connection);
    // The program takes the pointer's arrival before the button.
    usleep(30'000);
    // Button events ignore the position and act where the pointer now is.
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, display.root(), 0, 0,
                        XCB_NONE);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, display.root(), 0, 0,
                        XCB_NONE);
    xcb_flush(connection);
}

namespace {

// The first keycode that gives the keysym, or 0.
uint8_t keycodeOf(xcb_connection_t* connection, uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint8_t first = setup->min_keycode;
    // X keycodes lie between 8 and 255, so the count is at most 248 and fits in a byte.
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - first + 1);
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, count), nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    uint8_t found = 0;
    // The table is flat, with perCode entries for each keycode. With a first keycode of 8 and 7
    // entries each, code 29 covers entries 203 to 209 and stands for keycode 37. Since 0 is no
    // valid keycode, it can mean not found.
    for (int code = 0; code < count && !found; ++code)
        for (int k = 0; k < perCode && !found; ++k)
            if (keysyms[code * perCode + k] == keysym)
                found = static_cast<uint8_t>(first + code);
    std::free(mapping);
    return found;
}

} // namespace

void pressWithControl(const VirtualDisplay& display, uint32_t keysym)
{
    xcb_connection_t* connection = display.connection();
    constexpr uint32_t kControlL = 0xffe3;
    const uint8_t control = keycodeOf(connection, kControlL);
    const uint8_t key = keycodeOf(connection, keysym);
    // Both keys are looked up before anything is sent, so a missing one throws without leaving
    // Control held down.
    if (!control || !key)
        throw std::runtime_error("the X server's keyboard has no such key");
    const auto send = [&](uint8_t type, uint8_t code) {
        xcb_test_fake_input(connection, type, code, XCB_CURRENT_TIME, display.root(), 0, 0,
                            XCB_NONE);
    };
    // Control goes down first and up last, so the key's press and release both happen while it is
    // held.
    send(XCB_KEY_PRESS, control);
    send(XCB_KEY_PRESS, key);
    send(XCB_KEY_RELEASE, key);
    send(XCB_KEY_RELEASE, control);
    xcb_flush(connection);
}

} // namespace lumieno::bench

namespace lumieno::bench {

// Tells whether at least one pixel of the rectangle is the marker's blue. The position is relative
// to the window, not to the screen.
bool showsMarkerBlue(const VirtualDisplay& display, xcb_window_t window, int x, int y, int width,
                     int height)
{
    xcb_connection_t* connection = display.connection();
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), ~0u),
        nullptr);
    // The server refuses a rectangle that reaches outside the window or a window that is not
    // viewable, and this counts as not blue.
    if (!image)
        return false;
    // 24-bit colour comes as 32-bit pixels, blue in the lowest byte.
    const uint8_t* pixels = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool blue = false;
    // Stops at the first match. Bytes 200, 120, 40 (blue, green, red) pass, while white fails
    // because its green is not below 160. The bound keeps a whole pixel within the data.
    for (int i = 0; i + 3 < length && !blue; i += 4)
        blue = pixels[i] > 160 && pixels[i + 1] < 160 && pixels[i + 2] < 110;
    std::free(image);
    return blue;
}

} // namespace lumieno::bench
