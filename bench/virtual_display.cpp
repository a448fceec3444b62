/*
 * Starts a private X server and the programs measured on it, and notices when their windows
 * appear. The first call to instance() forks Xvfb, reads the display number it picks from a pipe,
 * connects and asks for the root window's map events. These arrive on one shared connection, and
 * both drainEvents and waitForMappedWindow consume them, so old events have to be drained before
 * the program under test is started. The pid from startProgram goes to either endProgram or
 * waitForProgram, each of which reaps the child.
 */
#include "virtual_display.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace lumieno::bench {

// A variable that is set but empty counts as unset and gives the built-in path.
std::string programPath(const char* variable, const char* builtIn)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : builtIn;
}

VirtualDisplay& VirtualDisplay::instance()
{
    // Built on the first call and destroyed at normal exit, which also stops the server. If the
    // constructor throws, the next call tries again.
    static VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // The write end stays open across exec, so Xvfb can be given its number as text.
        const std::string fd = std::to_string(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // With -displayfd the server picks a free display number and writes it once it is ready,
        // so no number has to be guessed. -noreset keeps it from resetting when the last client
        // leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // With this copy left open, the read below would never see end of file if Xvfb failed to
    // start.
    close(fds[1]);
    std::string number;
    char c;
    // Blocks until the newline or end of file: "99" and a newline give the name ":99", while a
    // failed exec leaves the number empty.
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
    // xcb only buffers requests; the flush gets the event mask to the server before a program maps
    // its window.
    xcb_flush(m_connection);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

void VirtualDisplay::drainEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
}

xcb_window_t VirtualDisplay::waitForMappedWindow(Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by another client and is masked off before the type is
            // compared.
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Override-redirect windows, such as menus and tooltips, are passed over. The id is
            // copied out because the event is freed next.
            const xcb_window_t window =
                mapped && map->event == m_root && !map->override_redirect ? map->window : 0;
            std::free(event);
            if (window)
                return window;
        }
        // On a broken connection poll would return at once and the loop would spin until the
        // deadline.
        if (xcb_connection_has_error(m_connection))
            return 0;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        // The wait is at least 1 ms: 0.4 ms left is cut to 0, which would not wait, and a negative
        // timeout would wait without end.
        poll(&fd, 1, static_cast<int>(std::max<long long>(1, left.count())));
    }
    return 0;
}

std::pair<int, int> VirtualDisplay::windowSize(xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    // There is no reply for a window that is already gone, and the size is then 0 x 0.
    if (!geometry)
        return {0, 0};
    const std::pair<int, int> size{geometry->width, geometry->height};
    std::free(geometry);
    return size;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumieno-bench.XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the result is the
    // real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& settings, const VirtualDisplay* display,
                   const std::filesystem::path& output)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null pointer.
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
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", settings.c_str(), 1);
        // Inherited scale factors would change the size of the window being measured.
        unsetenv("QT_SCALE_FACTOR");
        unsetenv("QT_SCREEN_SCALE_FACTORS");
        const int null = ::open("/dev/null", O_WRONLY);
        const int out =
            output.empty() ? null : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return pid;
}

// Asks with TERM and looks every 10 ms for up to 5 seconds, then kills. wait4 reaps the child and
// fills in its usage, so the pid must not have been waited for before.
rusage endProgram(pid_t pid)
{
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
    return usage;
}

int waitForProgram(pid_t pid)
{
    // A program ended by a signal has no exit status and gives -1, as does a failed wait.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // The middle value, or the mean of the middle two: 1, 2, 3, 4 gives 2.5. No values give 0.
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

} // namespace lumieno::bench
