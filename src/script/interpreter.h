#pragma once

#include "line_outcome.h"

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
    LineOutcome timedWait(const QString& argument);
    LineOutcome sound(const QString& argument, bool wait);
    LineOutcome message(const QString& argument, bool wait);
    bool stopped() const { return m_stopped && m_stopped(); }

    Parts m_parts;
    std::function<bool()> m_stopped;
};

} // namespace lumieno
