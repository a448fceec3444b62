#pragma once

#include "platform/host/callback_guard.h"

#include <QtGlobal>
#include <functional>
#include <memory>

namespace lumieno {

class Host;
class Timer;

// Paces typing on the game's clock, without ever blocking the event loop.
// Each step (a character, or a whole line at the fastest speed) happens at
// its deadline: the start plus the pauses before it, the pause asked afresh
// after every step, so the pace never drifts. A step that comes late keeps
// the deadlines after it, unless it is more than a pause late: then they
// start again from now, and no burst of late steps follows a stall. The step
// that finds nothing left to do finishes the typing: one pause after the last
// step that did something.
//
// It can be held (a dialog is open over the text): no step happens until it
// is released, and the next one comes one pause after the release.
class TypingClock
{
public:
    explicit TypingClock(Host& host);
    ~TypingClock();

    // Starts on the event loop's next turn. step performs one step, or says
    // (false) that nothing is left; pause gives the pause after a step in
    // milliseconds (0 for none).
    void start(std::function<bool()> step, std::function<int()> pause,
               std::function<void()> finished);
    // Ends the typing at once: nothing more is stepped or finished.
    void stop();
    // Does every step that is left now, without pauses; the typing finishes on
    // the event loop's next turn.
    void runToEnd();
    void hold();
    void release();

    bool isRunning() const { return m_running; }

private:
    void schedule(qint64 deadline);
    void tick();

    Host& m_host;
    std::unique_ptr<Timer> m_timer;
    std::function<bool()> m_step;
    std::function<int()> m_pause;
    std::function<void()> m_finished;
    qint64 m_deadline = 0;
    bool m_running = false;
    bool m_held = false;
    // The step posted for the next turn: dropped when the typing stops, is
    // held or is scheduled anew, and when the clock goes.
    CallbackGuard m_posted;
};

} // namespace lumieno
