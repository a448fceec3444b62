/*
 * Turns key presses into one skipping state, fed by Ctrl and by Tab independently, and reports its
 * changes. Methods that may report take isSkipping() before they touch the state and pass it to
 * update(), which calls m_skip only on a difference; ending Tab while Ctrl still skips therefore
 * tells nothing.
 */
#include "skip_control.h"

#include "platform/host/host.h"
#include "platform/host/timer.h"

namespace lumieno {

SkipControl::SkipControl(Host& host, std::function<void(bool skip)> skip)
    : m_skip(std::move(skip)), m_hold(host.createTimer())
{
    m_hold->setInterval(kHoldMs);
    m_hold->setHandler([this] {
        // Switched off at its first run, the timer fires once for each hold.
        m_hold->setEnabled(false);
        if (m_ctrl != Ctrl::Held)
            return;
        const bool was = isSkipping();
        m_ctrl = Ctrl::Skipping;
        update(was);
    });
}

SkipControl::~SkipControl() = default;

void SkipControl::update(bool wasSkipping)
{
    if (isSkipping() != wasSkipping && m_skip)
        m_skip(isSkipping());
}

void SkipControl::ctrlPressed(bool unread)
{
    // A press while Ctrl is thought down means its release went elsewhere
    // (another window had the keyboard): it counts as a new press.
    const bool was = isSkipping();
    m_ctrl = Ctrl::Held;
    m_ctrlUnread = unread;
    // Off and on again starts the count afresh, so a second press 150 ms after the first needs its
    // own full 200 ms.
    m_hold->setEnabled(false);
    m_hold->setEnabled(true);
    update(was);
}

void SkipControl::ctrlReleased()
{
    const bool was = isSkipping();
    m_ctrl = Ctrl::Up;
    m_hold->setEnabled(false);
    update(was);
}

void SkipControl::otherKeyPressed()
{
    if (m_ctrl != Ctrl::Held)
        return;
    // Spent lasts until Ctrl is released or pressed anew. Ctrl that already skips never gets here,
    // so another key does not end the skipping.
    m_ctrl = Ctrl::Spent;
    m_hold->setEnabled(false);
}

void SkipControl::tabPressed()
{
    toggleTab(false);
}

void SkipControl::backtabPressed()
{
    toggleTab(true);
}

void SkipControl::toggleTab(bool unread)
{
    // Either key ends what either started.
    const bool was = isSkipping();
    m_tab = !m_tab;
    // The unread mark is kept only while Tab skipping is on: Tab after Shift and Tab turns both
    // off.
    m_tabUnread = m_tab && unread;
    update(was);
}

void SkipControl::reset()
{
    m_hold->setEnabled(false);
    if (m_ctrl != Ctrl::Up)
        m_ctrl = Ctrl::Spent;
    m_tab = false;
    m_tabUnread = false;
}

void SkipControl::stop()
{
    const bool was = isSkipping();
    reset();
    update(was);
}

void SkipControl::stoppedByReading()
{
    reset();
}

} // namespace lumieno
