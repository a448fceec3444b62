#pragma once

#include "timer.h"

#include <QtGlobal>
#include <memory>

namespace lumieno {

class Host;

// A timer that can be paused and resumed with the time it had left, on the
// host's clock: paused 700 ms into a 3000 ms interval, it fires 2300 ms after
// it is resumed (at least a millisecond), and counts whole intervals from
// then on. Enabled while
// paused, it starts its whole interval when resumed; disabled, it forgets
// what was left. Its enabled flag is the one it is given, paused or not.
class PausableTimer : public Timer
{
public:
    PausableTimer(Host& host, std::unique_ptr<Timer> timer);

    void setInterval(int ms) override;
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }

    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    // What is left of the countdown now (the whole interval while it has not
    // started); 0 when disabled.
    int remaining() const;

private:
    // Counts from now for the given time.
    void count(int ms);
    void tick();

    Host& m_host;
    std::unique_ptr<Timer> m_timer;
    int m_interval = 0;
    bool m_enabled = false;
    bool m_paused = false;
    // The count running or paused: when it started, and for how long.
    qint64 m_countStart = 0;
    int m_countMs = 0;
};

} // namespace lumieno
