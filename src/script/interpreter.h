#pragma once

#include "line_outcome.h"
#include "scenario_command.h"

#include <QString>
#include <functional>

namespace lumieno {

class Host;
class MessageWindow;
class SceneCompositor;
class Stage;
class Timer;
struct GameState;

// Executes scenario lines. A line is a command character, a separator that is
// never looked at, and an argument: "0" timed wait, "1"/"2" sound (waiting /
// not), "3" background, "4" event picture, "5"-"7" sprite in the left, middle
// or right column, "8"/"9" message page (waiting / passing), "A" clear, "B"
// cast set, "C" name entry, "D"/"E" chapter title shown / hidden. Any other
// line does nothing (comments, blank lines).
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

    explicit Interpreter(Parts parts) : m_parts(parts) {}

    // Whether reading has stopped for good (the window closed during a command).
    void setStopCheck(std::function<bool()> check) { m_stopped = std::move(check); }

    LineOutcome ExecuteLine(const QString& line);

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
    bool stopped() const { return m_stopped && m_stopped(); }

    Parts m_parts;
    std::function<bool()> m_stopped;
};

} // namespace lumieno
