#pragma once

#include "at_target.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace lumieno {

class GameWindow;
class MessageBox;
class SettingsStore;
struct GameState;
struct PageEvent;
struct ScenarioPages;
struct ScreenContext;

// What reading a chapter opened straight from the command line starts from:
// the game state at program start (no cast set), the name and the display
// settings as stored (else their defaults), the chapter, and play that goes
// on from chapter to chapter as after a new game.
void startChapterDirectly(GameState& state, SettingsStore& store, int chapter);

// The author's window (lumieno --at FILE:LINE): a game window brought straight
// to a page. The chapter is read from its start at once, silently, without
// waits or dialogs, up to the first page at or after the line; that page is
// shown typed out, as the reader sees it, and from there reading goes on as
// usual. The window's title names the file and the line of the page on
// screen.
//
// replay() reads the chapter of the page on screen again in the same way, to
// that page's line or, where that line is no longer a page, to the nearest
// page before it; the window stays where it is and shows the page again. An
// error in the scenario is shown as usual, but the window stays for the next
// replay.
//
// The context's store is one that never writes (a SessionStore).
class AtLineWindow
{
public:
    AtLineWindow(ScreenContext& context, AtTarget target);
    ~AtLineWindow();

    GameWindow& window() const { return *m_window; }

    // Loads the window and reads to the page. The window shows itself once
    // the page is there, or reading stopped on an error before it.
    void start();
    void replay();

    // The page on screen, or the one reading goes to until it is there.
    AtTarget page() const { return m_page; }
    // Whether the page reading went to is on screen.
    bool hasArrived() const { return m_arrived; }
    // The error box left open by a failed reading, if any.
    MessageBox* errorBox() const;
    // Runs whenever reading has brought the page to the screen.
    void setArrivalHandler(std::function<void()> handler) { m_onArrival = std::move(handler); }

private:
    // Reads the window's chapter from its start to the page at or after the
    // line; pages are the chapter's, as far as they could be read.
    void readTo(AtTarget target, const Result<ScenarioPages>& pages);
    void follow(const PageEvent& event);
    void failed(const QString& report);
    // Shows the window and lets it paint.
    void reveal();
    void showTitle();
    void closeErrorBox();

    ScreenContext& m_context;
    std::unique_ptr<GameWindow> m_window;
    QString m_caption; // the window's own title
    AtTarget m_page;
    bool m_arrived = false;
    std::unique_ptr<MessageBox> m_errorBox;
    std::function<void()> m_onArrival;
};

} // namespace lumieno
