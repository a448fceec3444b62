#include "pausable_timer.h"

#include "host.h"

#include <algorithm>

namespace lumieno {

PausableTimer::PausableTimer(Host& host, std::unique_ptr<Timer> timer)
    : m_host(host), m_timer(std::move(timer))
{
    m_timer->setHandler([this] { tick(); });
}

void PausableTimer::setInterval(int ms)
{
    m_interval = ms;
    // A new interval starts the countdown afresh, as on any timer.
    m_countMs = ms;
    m_countStart = m_host.now();
    if (m_enabled && !m_paused)
        count(ms);
}

void PausableTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_countMs = m_interval;
    m_countStart = m_host.now();
    if (!enabled)
        m_timer->setEnabled(false);
    else if (!m_paused)
        count(m_interval);
}

void PausableTimer::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    if (paused) {
        // What was left of the count stays for the resume.
        m_countMs = remaining();
        m_paused = true;
        m_timer->setEnabled(false);
        return;
    }
    m_paused = false;
    if (m_enabled)
        count(m_countMs);
}

int PausableTimer::remaining() const
{
    if (!m_enabled)
        return 0;
    if (m_paused)
        return m_countMs;
    const qint64 left = m_countStart + m_countMs - m_host.now();
    return static_cast<int>(std::clamp<qint64>(left, 0, m_countMs));
}

void PausableTimer::count(int ms)
{
    m_countStart = m_host.now();
    m_countMs = ms;
    // Disabled first, so that the inner timer counts from now even when only
    // its interval stays the same. A count paused as it fell due fires a
    // millisecond after the resume.
    m_timer->setEnabled(false);
    m_timer->setInterval(std::max(ms, 1));
    m_timer->setEnabled(m_interval > 0);
}

void PausableTimer::tick()
{
    // After what was left of a paused count, the whole interval again.
    if (m_countMs != m_interval)
        count(m_interval);
    else
        m_countStart = m_host.now();
    fire();
}

} // namespace lumieno
