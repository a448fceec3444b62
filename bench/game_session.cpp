/*
 * Drives one run of the program on the private X display and turns the raw screen events into
 * sightings. The constructor does the whole set-up: it writes the game and settings files, starts
 * the process, then clicks through the title and chapter select until the game window is up. After
 * that, next() is the one place where sightings are made, and waitFor() and idle() are loops over
 * it, so whatever they skip is gone for later callers. Pointer moves go through idle() as well,
 * while click() reads no events and leaves its effects to be seen.
 */
#include "game_session.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace lumieno::bench {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kWindowTimeout = std::chrono::seconds(10);
// Time for the program to take the pointer's arrival before a button is pressed.
constexpr auto kPointerSettles = std::chrono::milliseconds(30);

// Makes missing parent folders and replaces an existing file. A failed open or write leaves the
// stream in a failed state, so the one check after the flush catches those too.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

// Scenario lines end in CR LF; ASCII text is the same in code page 932.
std::string withCrLf(const std::string& lines)
{
    // Expects bare LF: "a\nb\n" becomes "a\r\nb\r\n", while a line already ending in CR LF would
    // get a second CR.
    std::string bytes;
    for (const char c : lines) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

std::string settingsFile(StoredSettings settings)
{
    // Chapter 1 reached, so that the title screen offers the chapter select.
    return "[setting]\n"
           "Chapter_no=1\n"
           "Chara_nm=Kai\n"
           "Message_speed=" +
           std::to_string(settings.speed) +
           "\n"
           "Message_type=" +
           std::to_string(settings.type) +
           "\n"
           "Message_timer=" +
           std::to_string(settings.timer) +
           "\n"
           "Sound_use=0\n";
}

// A rectangle paints an area when it reaches inside it: a neighbour's edge
// that only brushes the area (the name box overlaps the text box by one row)
// does not count.
bool reachesInto(const xcb_rectangle_t& rect, const layout::Box& box)
{
    // The text box starts at row 432 (6480 / 15), so a rectangle must end below row 434 to count;
    // one ending at 433 is ignored. The same margin holds on all four sides.
    constexpr int kEdge = 2;
    return rect.x < box.x + box.width - kEdge && rect.x + rect.width > box.x + kEdge &&
           rect.y < box.y + box.height - kEdge && rect.y + rect.height > box.y + kEdge;
}

} // namespace

GameSession::GameSession(const std::string& program, const std::string& scenario,
                         StoredSettings settings)
    : m_events(VirtualDisplay::instance())
{
    const VirtualDisplay& display = VirtualDisplay::instance();
    const xcb_query_extension_reply_t* xtest =
        xcb_get_extension_data(display.connection(), &xcb_test_id);
    if (!xtest || !xtest->present)
        throw std::runtime_error("the X server has no XTEST extension to click with");
    const std::filesystem::path game = m_folder.path() / "game";
    const std::filesystem::path config = m_folder.path() / "config";
    // A game folder holds a prologue, or the program refuses it; the session
    // replays chapter 1.
    writeFile(game / "dat" / "p00", withCrLf("8,2,,prologue\n"));
    writeFile(game / "dat" / "p01", withCrLf(scenario));
    writeFile(config / "lumieno" / "lumieno.ini", settingsFile(settings));
    // The program plays the game in its own folder, with the controller
    // module beside it (loaded only under the test switch or for a pad).
    std::filesystem::copy_file(program, game / "lumieno");
    const std::filesystem::path controllers =
        std::filesystem::path(program).parent_path() / "lumieno_controller.so";
    if (std::filesystem::exists(controllers))
        std::filesystem::copy_file(controllers, game / "lumieno_controller.so");

    m_events.clear();
    m_pid = startOnDisplay(display, (game / "lumieno").string(), config);
    // The destructor does not run when a constructor throws, so the started process has to be
    // ended here before the exception goes on.
    try {
        const auto fail = [](const std::string& what) {
            throw std::runtime_error("the program did not show " + what);
        };
        const xcb_window_t title = waitForMappedWindow(m_events, Clock::now() + kStartTimeout);
        // The title and the chapter select have the same width, so only the order in which they
        // are mapped tells them apart.
        if (!title || windowGeometry(display.connection(), title).width != layout::kTitleSize)
            fail("its title screen");
        // The centre of continue is 126 + 43 / 2 = 147 across and 141 + 28 / 2 = 155 down, within
        // the title window. Moving the pointer drops events, so it must come before the click,
        // whose new window is awaited next.
        pointTo(title, layout::kContinue.centreX(), layout::kContinue.centreY());
        click();
        const xcb_window_t select = waitForMappedWindow(m_events, Clock::now() + kWindowTimeout);
        if (!select || windowGeometry(display.connection(), select).width != layout::kTitleSize)
            fail("the chapter select after a click on continue");
        pointTo(select, layout::kChapterOne.centreX(), layout::kChapterOne.centreY());
        click();
        m_window = waitForMappedWindow(m_events, Clock::now() + kWindowTimeout);
        m_game = m_window ? windowGeometry(display.connection(), m_window) : WindowGeometry{};
        if (m_game.width != layout::kGameWidth || m_game.height != layout::kGameHeight)
            fail("the game window after a click on Chapter 1");
        // Reading starts 100 ms after the window is loaded: well after this.
        m_events.watchDrawing(m_window);
    } catch (...) {
        endProcess(m_pid);
        throw;
    }
}

GameSession::~GameSession()
{
    // Runs before the members are destroyed, so the process is ended before its folder object
    // goes.
    endProcess(m_pid);
}

// Queued sightings are handed out first, even past the deadline. Damage that only continues a
// known paint yields nothing, and the loop reads on.
std::optional<Sighting> GameSession::next(Clock::time_point deadline)
{
    while (m_pending.empty()) {
        const std::optional<ScreenEvent> event = m_events.next(deadline);
        if (!event)
            return std::nullopt;
        if (event->kind == ScreenEvent::Kind::Mapped)
            return Sighting{Sighting::Kind::Mapped, event->arrived, event->window};
        if (event->kind == ScreenEvent::Kind::Unmapped)
            return Sighting{Sighting::Kind::Unmapped, event->arrived, event->window};
        if (event->window != m_window)
            continue;
        // The entries refer to m_lastDamage itself, so assigning through them updates the member.
        // Index 0 is the text box and 1 the marker, as lastDamage() expects.
        const struct
        {
            Sighting::Kind kind;
            const layout::Box& box;
            Clock::time_point& lastDamage;
        } areas[] = {{Sighting::Kind::TextBoxPainted, layout::kTextBox, m_lastDamage[0]},
                     {Sighting::Kind::NextMarkerPainted, layout::kNextMarker, m_lastDamage[1]}};
        // One rectangle may reach into both areas and then queues two sightings, the text box
        // first.
        bool elsewhere = true;
        for (const auto& area : areas) {
            if (!reachesInto(event->area, area.box))
                continue;
            elsewhere = false;
            // The gap is counted from the previous damage, not the first: damage at 0, 4 and 8 ms
            // is one sighting, timed 0, and damage at 13 ms starts another.
            if (event->arrived - area.lastDamage >= kSamePaint)
                m_pending.push_back({area.kind, event->arrived, m_window});
            area.lastDamage = event->arrived;
        }
        if (elsewhere)
            return Sighting{Sighting::Kind::OtherPainted, event->arrived, m_window};
    }
    const Sighting sighting = m_pending.front();
    m_pending.pop_front();
    return sighting;
}

// Sightings of other kinds met on the way are discarded, so successive waits must follow the order
// in which things appear.
Sighting GameSession::waitFor(Sighting::Kind kind, Clock::time_point deadline, const char* what)
{
    while (const std::optional<Sighting> sighting = next(deadline)) {
        if (sighting->kind == kind)
            return *sighting;
    }
    throw std::runtime_error(std::string("timed out waiting for ") + what);
}

void GameSession::idle(Clock::duration duration)
{
    // Damage read here still updates m_lastDamage, though its sightings are dropped.
    const Clock::time_point deadline = Clock::now() + duration;
    while (next(deadline)) {
    }
}

bool GameSession::nextMarkerShown()
{
    m_events.takeArrived();
    const layout::Box& box = layout::kNextMarker;
    // Judged from the window's pixels, not from sightings, so queued ones stay for next().
    return showsMarkerBlue(VirtualDisplay::instance(), m_window, box.x, box.y, box.width,
                           box.height);
}

void GameSession::pointToScreen(int x, int y)
{
    xcb_connection_t* connection = VirtualDisplay::instance().connection();
    // Detail 0 makes the motion absolute, in coordinates of the root window.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME,
                        VirtualDisplay::instance().root(), static_cast<int16_t>(x),
                        static_cast<int16_t>(y), XCB_NONE);
    xcb_flush(connection);
    idle(kPointerSettles);
}

void GameSession::pointTo(int x, int y)
{
    // Uses the position stored when the game window was mapped; the other overload asks for the
    // window's geometry at each call.
    pointToScreen(m_game.x + x, m_game.y + y);
}

void GameSession::pointTo(xcb_window_t window, int x, int y)
{
    m_events.takeArrived();
    const WindowGeometry geometry = windowGeometry(VirtualDisplay::instance().connection(), window);
    pointToScreen(geometry.x + x, geometry.y + y);
}

Clock::time_point GameSession::click(int button)
{
    xcb_connection_t* connection = VirtualDisplay::instance().connection();
    const xcb_window_t root = VirtualDisplay::instance().root();
    const auto detail = static_cast<uint8_t>(button);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, detail, XCB_CURRENT_TIME, root, 0, 0,
                        XCB_NONE);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, detail, XCB_CURRENT_TIME, root, 0, 0,
                        XCB_NONE);
    // Taken after both requests are made and before the flush, so the time spent flushing counts
    // towards a delay measured from it.
    const Clock::time_point sent = Clock::now();
    xcb_flush(connection);
    return sent;
}

} // namespace lumieno::bench
