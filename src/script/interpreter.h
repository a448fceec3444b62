#pragma once

#include "line_outcome.h"
#include "page_event.h"
#include "platform/host/callback_guard.h"
#include "scenario_command.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace lumieno {

class Host;
class MessageWindow;
class SceneCompositor;
class Stage;
class PausableTimer;
class Timer;
struct GameState;

// Executes scenario lines. A line is a command character, a separator that is
// never looked at, and an argument: "0" timed wait, "1"/"2" sound (waiting /
// not), "3" background, "4" event picture, "5"-"7" sprite in the left, middle
// or right column, "8"/"9" message page (waiting / passing), "A" clear, "B"
// cast set, "C" name entry, "D"/"E" chapter title shown / hidden. Any other
// line does nothing (comments, blank lines).
//
// Nothing here waits: a page being typed, a waiting sound and the name dialog
// go on by themselves, and then resume reading through the resume handler
// with the line's result (1 stop, 0 read on).
class Interpreter
{
public:
    struct Parts
    {
        Host& host;
        GameState& state;
        SceneCompositor& scene;
        MessageWindow& messages;
        Stage& stage;
        Timer& tmWait;
        Timer& tmAuto;
    };

    explicit Interpreter(Parts parts);
    ~Interpreter();

    void setResumeHandler(std::function<void(qint16 result)> resume)
    {
        m_resume = std::move(resume);
    }

    LineOutcome ExecuteLine(const QString& line);
    // Ends whatever a line still has going (typing, a waiting sound): nothing
    // resumes afterwards.
    void stop();
    // While held, a waiting sound's wait stands still, and goes on with the
    // time it had left when let go (the sound itself plays on).
    void setHeld(bool held);

    // The pace of the lines executed from now on. A page being typed, or a
    // waiting sound, at the time the pace leaves normal reading ends at once.
    // Skipping stops by itself at the name dialog; the handler hears of every
    // change.
    void setPace(ReadingPace pace);
    ReadingPace pace() const { return m_pace; }
    void setPaceHandler(std::function<void(ReadingPace)> handler) { m_onPace = std::move(handler); }

    // Lines executed unseen (reading to a line, before it) leave the game and
    // the window as they would, without drawing what nobody will see and
    // without waiting for the event loop: a page is typed out at once (a
    // waiting one is not drawn, as moving on clears it) and moved on from,
    // and no one is told of it; the chapter title is shown or hidden as the
    // last of them says once they end. Only reading at once reads unseen.
    void setUnseen(bool unseen);

    // Told of every message page: when it starts, and once it is typed out
    // (on a page that waits, with the next-marker shown), before reading goes
    // on or waits. The text is the page as written, waits true for "8".
    void setPageHandler(
        std::function<void(PageEvent::Moment moment, const QString& text, bool waits)> handler)
    {
        m_onPage = std::move(handler);
    }

    // The chapter title as the lines executed so far left it, seen or
    // unseen: the caption shown last (none yet: empty) and whether it shows.
    struct ChapterTitle
    {
        QString caption;
        bool shown = false;
        bool operator==(const ChapterTitle&) const = default;
    };
    const ChapterTitle& chapterTitle() const { return m_title; }
    // Shows it on the stage as those lines left it, and goes on from it.
    void restoreChapterTitle(const ChapterTitle& title);

private:
    LineOutcome execute(const command::Comment&);
    LineOutcome execute(const command::TimedWait& wait);
    LineOutcome execute(const command::Sound& sound);
    LineOutcome execute(const command::Background& background);
    LineOutcome execute(const command::EventPicture& picture);
    LineOutcome execute(const command::Sprite& sprite);
    LineOutcome execute(const command::Page& page);
    LineOutcome execute(const command::Clear&);
    LineOutcome execute(const command::CastSet& cast);
    LineOutcome execute(const command::NameEntry&);
    LineOutcome execute(const command::ChapterTitle& title);
    void resume(qint16 result);
    // After a line whose pending events run before the next one (not when
    // reading at once).
    LineStep yieldStep() const;

    Parts m_parts;
    std::unique_ptr<PausableTimer> m_tmSound; // a waiting sound's length
    std::function<void(qint16)> m_resume;
    std::function<void(ReadingPace)> m_onPace;
    std::function<void(PageEvent::Moment, const QString&, bool)> m_onPage;
    bool m_stopped = false;
    bool m_unseen = false;
    // The chapter title as the lines read unseen left it: the caption shown
    // last, and whether it is shown; nothing where they did not touch it.
    std::optional<QString> m_unseenCaption;
    std::optional<bool> m_unseenTitleShown;
    ChapterTitle m_title;
    ReadingPace m_pace = ReadingPace::Normal;
    // What the interpreter posts to the event loop, dropped when it goes.
    CallbackGuard m_posted;
};

} // namespace lumieno
