#pragma once

#include "interpreter.h"
#include "line_digest.h"
#include "page_event.h"
#include "page_snapshot.h"
#include "platform/host/callback_guard.h"
#include "platform/host/held_timer.h"
#include "platform/host/listeners.h"
#include "platform/host/pausable_timer.h"
#include "platform/text/text_line_reader.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "state/reading_place.h"

#include <QSet>
#include <memory>
#include <optional>

namespace lumieno {

class Host;
class LinesCheck;
class PageHistory;
class ReadingRecord;
class SettingsStore;
class Stage;
class Timer;
struct GameState;

// Drives the reading of the story in the game window: opens a chapter's
// scenario file, reads and executes lines until one stops, resumes on the
// player's keys, the next-marker or the timers, and at the end of each file
// stores progress and moves on, closes after an earlier chapter was replayed,
// or shows the ending panel after the epilogue.
//
// Closing the window (Unload) or an error in the scenario stops reading for
// good: nothing is drawn, read or stored afterwards.
class ChapterRunner
{
public:
    // What reading works on: the host, the settings store that keeps the
    // progress, and the one game state.
    struct Parts
    {
        Host& host;
        SettingsStore& store;
        GameState& state;
        // Device pixel ratio at which the message text is drawn.
        qreal textPixelRatio = 1.0;
        // Where the reader's place and the pages read are kept, if anywhere:
        // every page that waits is the place (with the digest of the lines
        // up to it), every page typed out at the normal pace is read (tied
        // to that digest too), and the end of a chapter keeps no place.
        // Skipping then passes only pages read. Before a chapter with pages
        // read is read, its file is checked against them (LinesCheck), and
        // those its lines no longer vouch for are forgotten. Without one,
        // nothing is kept and skipping passes every page.
        ReadingRecord* record = nullptr;
        // Where the pages read are kept to go back to, if anywhere: every
        // page that waits, seen by the reader. Reading past the end of a
        // chapter notes it there too, and a chapter whose end reading passed
        // before is read on past its end again, as it was then (a replay
        // does not close the window there), and its end never stores less
        // progress than is stored.
        PageHistory* history = nullptr;
    };

    ChapterRunner(Parts parts, Stage& stage);
    ~ChapterRunner();

    MessageWindow& messages() { return m_messages; }
    SceneCompositor& scene() { return m_scene; }
    Timer& tm_Next() { return *m_tmNext; }
    Timer& tm_Auto() { return *m_tmAuto; }
    Timer& tm_Wait() { return *m_tmWait; }

    // The window's Load: the first chapter opens 100 ms later.
    void Load();
    void OpenChapter(qint16 chapter);
    void Advance();
    // Enter or Space while a page waits moves on (and is swallowed); other keys
    // are left alone then, and every key is swallowed while no page waits.
    void KeyDown(int& keyCode);
    void nextMarkerClicked();
    // A click on the scene opens the settings; the automatic advance is held
    // meanwhile and restarts with the new interval.
    void sceneClicked();
    // A click on the message panel (the text box or the name box): a waiting
    // page moves on, as on the next-marker; a page being typed is drawn
    // whole at once, and then waits as usual.
    void messagePanelClicked();

    // Where the page on screen stands. The runner keeps it; the window only
    // shows the next-marker while a page waits.
    enum class PageState
    {
        None,    // no page stands: lines are read, a timed wait, between chapters, stopped
        Typing,  // a page is being typed
        Waiting, // a page is typed out and waits for the player
        Held,    // a page that waits is held while the player looks back
    };
    PageState pageState() const;
    // Holds the page that waits while the player looks back at earlier ones:
    // nothing moves it on, neither Enter, Space, the next-marker nor
    // skipping, and the automatic advance is held as for the settings
    // dialog. Only a page that waits can be held; false when none does.
    bool holdPage();
    // The automatic advance starts afresh, if it was running or the page
    // waits in automatic mode.
    void releasePage();
    // A page waits for the player (the next-marker shows) and is not held.
    bool isWaitingForPlayer() const;
    // Automatic advance (MessageType 1), as the settings dialog sets it: the
    // choice is stored as the dialog stores it; a page that waits starts its
    // countdown at once, or stops it.
    bool isAutoAdvance() const;
    void setAutoAdvance(bool on);
    // Something beside the story that is busy with the page on screen
    // (reading it aloud) may hold the page's automatic advance: while held,
    // the countdown of a page that waits does not run, and it starts in full
    // once let go. The hold is the page's own: moving on from the page, or
    // the window's Unload, lets go of it and then runs gone. Holding again
    // takes the place of the hold before, whose gone does not run.
    void holdCountdown(std::function<void()> gone);
    void releaseCountdown();
    // Holds reading as it stands while the reader's menu is over the window:
    // nothing moves on, neither a key, a click, skipping nor a timer. Typing
    // stops where it is and goes on from there when released; skipping ends;
    // the start and next-chapter timers, a waiting page's automatic advance,
    // a timed wait and a waiting sound's wait stop with the time they have
    // left, and count only that once released; lines still to read wait for
    // the release. Whatever else holds the page (the voice) keeps its own
    // hold. False when reading is stopped, reads to a line or is held
    // already.
    bool holdReading();
    void releaseReading();
    bool isReadingHeld() const { return m_readingHeld; }
    // The window's Unload.
    void Unload();

    // The pace of reading (normal, skipping, at once). Leaving normal reading
    // ends a page being typed, a timed wait and a waiting sound at once, and
    // a page that waits moves on by itself: after 30 ms when skipping, at
    // once when reading at once. Skipping stops by itself at the name
    // dialog, the settings dialog, the ending panel and an error.
    void setPace(ReadingPace pace);
    ReadingPace pace() const { return m_interpreter.pace(); }
    // Told of every change of pace, whoever made it.
    [[nodiscard]] Listening listenToPace(std::function<void(ReadingPace)> listener)
    {
        return m_paceListeners.listen(std::move(listener));
    }
    // How long a waiting page stays while skipping.
    static constexpr int kSkipPageMs = 30;
    // Skipping passes only pages the record has as read, and stops at the
    // first other one (skipping that would start on a page being typed for
    // the first time does not start), unless it skips unread pages too: as
    // asked here (Shift and Tab), or as the store's "Skip_unread" says.
    void setSkipsUnread(bool on) { m_skipsUnreadAsked = on; }
    bool skipsUnread() const { return m_skipsUnreadAsked || m_skipsUnreadSetting; }

    // Told of every message page reading shows, as it starts and once it is
    // typed out (the author's tools follow reading page by page).
    [[nodiscard]] Listening listenToPages(std::function<void(const PageEvent&)> listener)
    {
        return m_pageListeners.listen(std::move(listener));
    }
    // Where a failure that ends reading goes. Without a handler the stage
    // shows it and the window closes; with one, reading stops just the same
    // and the handler is given the report (the file, the line number, the
    // line and what is wrong) and decides what the player sees.
    void setFailureHandler(std::function<void(const QString& report)> handler)
    {
        m_onFailure = std::move(handler);
    }

    // --- Going back to a page read ---
    //
    // The page that waits on screen, kept to come back to; nothing while no
    // page waits (or reading to a line has not reached it).
    std::optional<PageSnapshot> pageSnapshot() const;
    // Brings the window to a page kept before, in place of the start timer
    // (call it after Load, or without it), at once: the game state there,
    // the scene drawn from what it was made of (decoding only the pictures
    // it shows), the chapter title and the message window as they were, and
    // the page waits, reading going on from its line as it did then. No line
    // is read, no sound plays, nobody is asked anything; the page is the
    // reader's place and is told to the page listeners. Refused before
    // anything changes when the page was not kept whole (isWhole) or the
    // chapter's file is not the one it was read in (fileChanged). A picture
    // that no longer reads as it did stops reading like any failure, with
    // the scene as it was.
    Status returnTo(const PageSnapshot& page);
    // Whether the page's chapter file has been written since it was read.
    bool fileChanged(const PageSnapshot& page) const;

    // --- Reading to a line ---
    //
    // What reading to a line came to: the page it brought to the screen, or
    // the failure that stopped it.
    struct LineReached
    {
        bool arrived = false;
        int line = 0;   // arrived: the line of the page on screen
        QString report; // failed: the report, as the player is told one
    };
    // Brings the window to a line of the chapter CurrentChapter, in place of
    // the start timer (call it after Load, or without it): the chapter's
    // file is read from its start at once, silently, in slices of a few
    // milliseconds on the event loop, with the game state as reading leaves
    // it, up to the first message page at or after the line. The lines
    // before the line are read unseen: every picture is checked as reading
    // checks it, each file once, but the scene and the chapter title are
    // drawn once, at the line, as the lines left them (only the pictures
    // still shown there are decoded); a waiting page is logged and passed,
    // not drawn. The page is typed out at once, as the reader sees it then
    // (a waiting one with its next-marker), reading goes on from it at the
    // normal pace, and done runs with its line. A failure on the way, an
    // error in the scenario or the end of the file with no page from the
    // line on, stops reading for good like any failure, with the scene as
    // far as it was read, and done is given the report (the stage and the
    // failure handler are not): the end of the chapter is never passed, so
    // nothing is stored. Meanwhile
    // the keys, clicks and pace changes of the reader are ignored. Closing
    // the window (Unload) ends it, and done never runs.
    void readToLine(int line, std::function<void(const LineReached&)> done);
    bool isReadingToLine() const { return m_seek.has_value(); }
    // Told once reading to a line has taken kSlowReadingMs, and then every
    // kProgressMs until it ends, how far it has come: the percent of the
    // lines up to the line that are read (0 to 99).
    void setReadingProgressHandler(std::function<void(int percent)> handler)
    {
        m_onProgress = std::move(handler);
    }
    static constexpr int kSlowReadingMs = 300;
    static constexpr int kProgressMs = 100;

    // Reading never holds the event loop for long: a run of lines that read
    // on ends its turn after kSliceLines lines or kSliceMs, whichever comes
    // first, and goes on at the next turn.
    static constexpr int kSliceLines = 2000;
    static constexpr int kSliceMs = 4;

    bool isStopped() const { return m_stopped; }
    // The scenario file being read ("dat/p03") and the number of the line read last.
    QString currentFile() const { return m_fileName; }
    int currentLine() const { return m_reader.lineNumber(); }
    // The page that waits as a place to keep (the reader's, a bookmark): its
    // line, the digest of the chapter's lines up to it and the game state.
    // Nothing while no page waits (held or not), while reading to a line, or
    // where no record is kept, for only then are the lines digested.
    std::optional<ReadingPlace> placeOfPage() const;

private:
    // Reads and executes lines until one stops reading or goes on by itself.
    void readOn();
    void readOnNextTurn();
    void endOfChapter();
    void nextChapter();
    void dropPlace();
    // A page waits: while skipping or reading at once it moves on by itself.
    void pageWaits();
    // Skipping stops (at a dialog, the ending panel, an error).
    void stopSkipping();
    // A failure that ends reading, and one that reading goes on after.
    void fail(const QString& what, const QString& line, int lineNumber);
    void tell(const QString& what, const QString& line, int lineNumber);
    // The heading, the file, the line number, the line and what is wrong.
    QString report(const QString& heading, const QString& what, const QString& line,
                   int lineNumber) const;
    int autoInterval() const;
    void applyPace(ReadingPace pace);
    // What a page started or typed out means to the reader's record.
    void recordPage(PageEvent::Moment moment, bool waits);
    // The page that waits goes into the pages to go back to.
    void keepPage();
    // Checks the chapter's pages read against its file, then reads on;
    // false when there are none to check.
    bool checkPagesRead(qint16 chapter);
    // The page that waits is the reader's place (and read, or only gone by).
    void keepPlace(bool read);
    bool isUnreadPage() const;
    // Reading to a line: the line is reached, and what follows is seen (the
    // scene is drawn as the lines read unseen left it, which fails only on a
    // picture changed since it was read); the page is there; the file ended
    // first.
    Status seeLines();
    void arrive();
    void failToReach();
    // The automatic advance is held (a dialog or the backlog is over the
    // page): returns whether it was running; resuming starts it afresh if it
    // was, or if a page waits, in automatic mode.
    bool holdAutoAdvance();
    void resumeAutoAdvance(bool wasRunning);
    // The page goes: whoever held its countdown is told.
    void letGoOfCountdown();
    // Every timer that moves reading on, the waiting sound's wait and typing
    // stand still, or go on with what they had left.
    void pauseReading(bool paused);

    Parts m_parts;
    Stage& m_stage;
    MessageWindow m_messages;
    SceneCompositor m_scene;
    std::unique_ptr<PausableTimer> m_tmStart;
    std::unique_ptr<PausableTimer> m_tmNext;
    PausableTimer* m_autoPause; // what m_tmAuto counts on, owned by it
    std::unique_ptr<HeldTimer> m_tmAuto;
    std::unique_ptr<PausableTimer> m_tmWait;
    std::unique_ptr<Timer> m_tmSkip;     // a waiting page's stay while skipping
    std::unique_ptr<Timer> m_tmProgress; // reading to a line, told how far
    Interpreter m_interpreter;
    TextLineReader m_reader;
    QString m_fileName;
    QSet<QString> m_told;
    Listeners<const PageEvent&> m_pageListeners;
    Listeners<ReadingPace> m_paceListeners;
    std::function<void(const QString&)> m_onFailure;
    struct Seek
    {
        int line = 0;
        std::function<void(const LineReached&)> done;
        bool unseen = true;
    };
    std::optional<Seek> m_seek;
    std::function<void(int)> m_onProgress;
    std::function<void()> m_countdownGone; // the page's countdown is held
    // The lines of the chapter read so far, while a record is kept.
    std::optional<LineDigest> m_digest;
    std::unique_ptr<LinesCheck> m_pagesCheck;
    bool m_skipsUnreadAsked = false;
    bool m_skipsUnreadSetting = false;
    bool m_stopped = false;
    bool m_pageWaits = false; // typed out, waiting for the player (held or not)
    QString m_waitingText;    // the page that waits, as written
    bool m_pageHeld = false;
    bool m_autoWasRunning = false; // when the page was held
    bool m_readingHeld = false;
    bool m_readPending = false; // lines to read once the hold ends
    // What the runner posts to the event loop: the runner may go (the window
    // restarts or closes) with tasks still posted.
    CallbackGuard m_posted;
};

} // namespace lumieno
