#pragma once

// One run of the real program on the private display, the way a player meets
// it: a small game of its own beside a copy of the program, the settings
// stored before the start, the chapter replayed from the chapter select, and
// what the game window draws reported as paints of its areas.

#include "x_display.h"

#include <deque>
#include <optional>
#include <string>

namespace lumieno::bench {

// The layout of the windows as the player sees it, in pixels (the windows
// are laid out in twips, 15 to the pixel).
namespace layout {

constexpr int pixels(int twips)
{
    return twips / 15;
}

struct Box
{
    int x, y, width, height;
    constexpr int centreX() const { return x + width / 2; }
    constexpr int centreY() const { return y + height / 2; }
    constexpr bool holds(int px, int py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

constexpr Box twips(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

constexpr int kTitleSize = 300; // the title screen, chapter select and settings dialog
constexpr int kGameWidth = 605; // the game window's client area
constexpr int kGameHeight = 521;
constexpr Box kContinue = twips(1890, 2115, 645, 420);   // on the title screen
constexpr Box kChapterOne = twips(120, 1320, 4275, 375); // on the chapter select
constexpr Box kSettingsOk = twips(120, 3960, 4215, 375); // in the settings dialog
// In the game window: the scene inside its 2-pixel border, the text box
// (msg1) and the next-marker (lbl_Next).
constexpr Box kScene{2, 2, 600, 396};
constexpr Box kTextBox = twips(120, 6480, 8535, 1215);
constexpr Box kNextMarker = twips(8700, 7500, 255, 240);
// A point of the scene clear of the balloon marker and the chapter title.
constexpr int kSceneClickX = kScene.x + 100;
constexpr int kSceneClickY = kScene.y + 100;

} // namespace layout

// The settings the game starts with, as stored before the start.
struct StoredSettings
{
    int speed = 1; // Message_speed
    int type = 0;  // Message_type: 0 manual, 1 automatic
    int timer = 3; // Message_timer, seconds
};

// What happened on the screen: a paint of one area of the game window (the
// damage of one repaint, however many rectangles it took), or a top-level
// window mapped or unmapped.
struct Sighting
{
    enum class Kind
    {
        TextBoxPainted,
        NextMarkerPainted,
        OtherPainted,
        Mapped,
        Unmapped,
    };
    Kind kind;
    Clock::time_point at;
    xcb_window_t window = 0;
};

class GameSession
{
public:
    // Writes the chapter 1 scenario (ASCII lines; CR LF are added) and the
    // settings, starts the program and replays chapter 1: continue on the
    // title screen, "Chapter 1" on the chapter select. Returns once the game
    // window is mapped and watched; throws when a step does not happen.
    GameSession(const std::string& program, const std::string& scenario, StoredSettings settings);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The next sighting before the deadline, or nothing.
    std::optional<Sighting> next(Clock::time_point deadline);
    // The next sighting of the kind; throws with the description when the
    // deadline passes first.
    Sighting waitFor(Sighting::Kind kind, Clock::time_point deadline, const char* what);
    // Lets the given time pass, reading (and dropping) what happens meanwhile.
    void idle(Clock::duration duration);
    // Whether the next-marker's pixels show the blue "▼" now.
    bool nextMarkerShown();
    // When the last damage of the text box or the next-marker arrived, of
    // those read so far: a repaint close behind another is one sighting, and
    // this is its last.
    Clock::time_point lastDamage(Sighting::Kind area) const
    {
        return m_lastDamage[area == Sighting::Kind::TextBoxPainted ? 0 : 1];
    }

    // Moves the pointer to a point of the game window, or of another window.
    void pointTo(int x, int y);
    void pointTo(xcb_window_t window, int x, int y);
    // A click of the button (1 the left, 3 the right) where the pointer is;
    // returns when the button press and release left for the server.
    Clock::time_point click(int button = 1);

private:
    void pointToScreen(int x, int y);

    ScratchFolder m_folder;
    EventStream m_events;
    pid_t m_pid = -1;
    xcb_window_t m_window = 0;
    WindowGeometry m_game;
    // When the last damage of the text box and of the next-marker arrived:
    // damage close behind it belongs to the same repaint.
    Clock::time_point m_lastDamage[2];
    std::deque<Sighting> m_pending;
};

// How long a repaint's rectangles may trail its first one.
constexpr auto kSamePaint = std::chrono::milliseconds(5);

} // namespace lumieno::bench
