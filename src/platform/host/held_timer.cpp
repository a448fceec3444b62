/*
 * Passes the inner timer's ticks on as its own, and runs it only while enabled and not held.
 */
#include "held_timer.h"

namespace lumieno {

HeldTimer::HeldTimer(std::unique_ptr<Timer> timer) : m_timer(std::move(timer))
{
    m_timer->setHandler([this] { fire(); });
}

void HeldTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void HeldTimer::setHeld(bool held)
{
    m_held = held;
    update();
}

} // namespace lumieno
