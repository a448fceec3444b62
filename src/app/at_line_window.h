#pragma once

#include "at_target.h"
#include "script/chapter_runner.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;

namespace lumieno {

class GameWindow;
class MessageBox;
class SettingsStore;
struct GameState;
struct PageEvent;
struct ScreenContext;

// What reading a chapter opened straight from the command line starts from:
// the game state at program start (no cast set), the name and the display
// settings as stored (else their defaults), the chapter, and play that goes
// on from chapter to chapter as after a new game.
void startChapterDirectly(GameState& state, SettingsStore& store, int chapter);

// The author's window (lumieno --at FILE:LINE): a game window brought to a
// line, its target. The chapter is read to the first page at or after the
// target line (ChapterRunner::readToLine: at once, silently, on the event
// loop); that page is shown typed out, as the reader sees it, and from there
// reading goes on as usual. When the reader moves on from a page that waits,
// the page reading comes to becomes the target. The window's title names the
// file and the line of the page on screen.
//
// The window shows itself once the page is there, or once reading has taken
// ChapterRunner::kSlowReadingMs, with how far it has come in its title, so
// that it can be closed at once.
//
// replay() reads the target's chapter again in the same way; the page on
// screen stays drawn there until the new one is ready, and a replay still
// reading is given up for the new one. An error in the scenario, or no page
// left from the target line on, is shown in a box, and the window stays,
// keeping its target, for the next replay; it never goes on into another
// chapter by itself.
//
// The context's store is one that never writes (a SessionStore).
class AtLineWindow
{
public:
    AtLineWindow(ScreenContext& context, AtTarget target);
    ~AtLineWindow();

    GameWindow& window() const { return *m_window; }

    // Loads the window and reads to the target.
    void start();
    void replay();

    // The line the window reads to.
    AtTarget target() const { return m_target; }
    // The page on screen, or the target while reading to it.
    AtTarget page() const { return m_page; }
    // Whether the page reading went to is on screen.
    bool hasArrived() const { return m_arrived; }
    // The error box left open by a failed reading, if any.
    MessageBox* errorBox() const;
    // Runs whenever reading has brought the page to the screen.
    void setArrivalHandler(std::function<void()> handler) { m_onArrival = std::move(handler); }

private:
    void readToTarget();
    void reached(const ChapterRunner::LineReached& reached);
    void follow(const PageEvent& event);
    void failed(const QString& report);
    void showProgress(int percent);
    // Shows the window, if it is not shown yet.
    void reveal();
    void showTitle(const QString& suffix = QString());
    void closeErrorBox();
    // The page on screen stays drawn over the window while it reads anew.
    void cover();
    void uncover();

    ScreenContext& m_context;
    std::unique_ptr<GameWindow> m_window;
    QString m_caption; // the window's own title
    AtTarget m_target;
    AtTarget m_page;
    bool m_arrived = false;
    bool m_pageWaits = false; // the page on screen is one that waits
    std::unique_ptr<MessageBox> m_errorBox;
    // The pages of the reading going on now.
    Listening m_pages;
    std::unique_ptr<QWidget> m_cover;
    std::function<void()> m_onArrival;
};

} // namespace lumieno
