/*
 * Tells a stale Enter by the caller's times, so both methods need the same clock.
 */
#include "enter_guard.h"

#include <QKeyEvent>

namespace lumieno {

void EnterGuard::shown(qint64 now)
{
    if (m_shownAt < 0)
        m_shownAt = now;
}

bool EnterGuard::holdsBack(const QKeyEvent& key, qint64 now) const
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Shown at 1000, an Enter at 1299 is held back, one at 1300 is not.
    return enter && (key.isAutoRepeat() || m_shownAt < 0 || now - m_shownAt < kGuardMs);
}

} // namespace lumieno
