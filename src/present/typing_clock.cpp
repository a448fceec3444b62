#include "typing_clock.h"

#include "platform/host/host.h"
#include "platform/host/timer.h"

#include <algorithm>

namespace lumieno {

TypingClock::TypingClock(Host& host) : m_host(host), m_timer(host.createTimer())
{
    m_timer->setHandler([this] {
        m_timer->setEnabled(false);
        tick();
    });
}

TypingClock::~TypingClock() = default;

void TypingClock::start(std::function<bool()> step, std::function<int()> pause,
                        std::function<void()> finished)
{
    stop();
    m_step = std::move(step);
    m_pause = std::move(pause);
    m_finished = std::move(finished);
    m_running = true;
    if (!m_held)
        schedule(m_host.now());
}

void TypingClock::stop()
{
    m_running = false;
    m_posted.dropGuarded();
    m_timer->setEnabled(false);
}

void TypingClock::runToEnd()
{
    if (!m_running)
        return;
    m_timer->setEnabled(false);
    while (m_running && m_step()) {
    }
    if (!m_running)
        return;
    // What is left is the finish, due now; a hold keeps it back as it would
    // any step.
    m_step = [] { return false; };
    if (!m_held)
        schedule(m_host.now());
}

void TypingClock::hold()
{
    m_held = true;
    m_posted.dropGuarded();
    m_timer->setEnabled(false);
}

void TypingClock::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_running)
        schedule(m_host.now() + std::max(m_pause(), 0));
}

void TypingClock::schedule(qint64 deadline)
{
    m_deadline = deadline;
    const qint64 wait = deadline - m_host.now();
    if (wait > 0) {
        m_timer->setInterval(static_cast<int>(wait));
        m_timer->setEnabled(true);
        return;
    }
    // Due now: on the next turn, once the events pending now have run.
    m_posted.dropGuarded();
    m_host.post(m_posted, [this] { tick(); });
}

void TypingClock::tick()
{
    if (!m_running || m_held)
        return;
    const qint64 now = m_host.now();
    const qint64 due = m_deadline;
    if (!m_step()) {
        m_running = false;
        // What finishes may start the next typing, which replaces m_finished.
        const std::function<void()> finished = std::move(m_finished);
        if (finished)
            finished();
        return;
    }
    if (!m_running || m_held)
        return;
    const qint64 pause = std::max(m_pause(), 0);
    qint64 next = due + pause;
    // More than a pause late: the pace starts again from now.
    if (next < now)
        next = now + pause;
    schedule(next);
}

} // namespace lumieno
