/*
 * Decides for each key, mouse or controller press whether the window may have it, from the time
 * since it first showed and from what was pressed in it before. The event filter records that
 * time, and the router hook asks holdsBack about events, with the host's clock. Controller input
 * comes in through holdsBackButton, under the same rules.
 */
#include "press_guard.h"

#include "platform/host/host.h"
#include "platform/host/window.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lumieno {

namespace {

bool answers(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

PressGuard::PressGuard(Window& window)
    : QObject(&window), m_window(window),
      m_hook(InputRouter::hook(InputRouter::Place::Guard, &window, [this](Window&, QEvent& event) {
          return holdsBack(event, m_window.host().now());
      }))
{
    window.installEventFilter(this);
}

PressGuard::~PressGuard() = default;

bool PressGuard::isEarly(qint64 now) const
{
    // Not shown yet counts as early. Shown at 1000, a press at 1399 is early and one at 1400 is
    // not.
    return m_shownAt < 0 || now - m_shownAt < kGuardMs;
}

bool PressGuard::holdsBack(const QEvent& event, qint64 now)
{
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.isAutoRepeat())
            return !m_pressedHere.contains(key.key());
        if (answers(key.key()) && isEarly(now))
            return true;
        // A key held back above never gets here, so its repeats stay held back even once the guard
        // time is over.
        m_pressedHere.insert(key.key());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        // A button still marked as held back stays so after the guard time, until its release
        // clears the mark.
        if (!isEarly(now) && !(m_heldBack & mouse.button()))
            return false;
        m_heldBack |= mouse.button();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (!(m_heldBack & mouse.button()))
            return false;
        m_heldBack &= ~mouse.button();
        return true;
    }
    default:
        return false;
    }
}

bool PressGuard::holdsBackButton(const QString& input, bool repeat, bool answers, qint64 now)
{
    if (repeat)
        return !m_buttonsPressedHere.contains(input);
    if (answers && isEarly(now))
        return true;
    m_buttonsPressedHere.insert(input);
    return false;
}

bool PressGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The first showing counts.
    if (watched == &m_window && event->type() == QEvent::Show && m_shownAt < 0)
        m_shownAt = m_window.host().now();
    return false;
}

} // namespace lumieno
