#pragma once

#include "timer.h"

#include <memory>

namespace lumieno {

// A timer whose countdown may be held: enabled while held, it waits, and it
// counts its whole interval from the moment it is let go; holding it while it
// counts stops the count, to start afresh when let go. Its enabled flag is
// the one it is given, held or not.
class HeldTimer : public Timer
{
public:
    explicit HeldTimer(std::unique_ptr<Timer> timer);

    void setInterval(int ms) override { m_timer->setInterval(ms); }
    int interval() const override { return m_timer->interval(); }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }

    void setHeld(bool held);
    bool isHeld() const { return m_held; }

private:
    void update() { m_timer->setEnabled(m_enabled && !m_held); }

    std::unique_ptr<Timer> m_timer;
    bool m_enabled = false;
    bool m_held = false;
};

} // namespace lumieno
