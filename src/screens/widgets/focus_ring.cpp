/*
 * Keeps a click-through overlay around another widget by watching that widget's events. follow
 * moves the event filter to the new target, and each relevant event leads back to place, which
 * decides afresh whether and where the ring shows.
 */
#include "focus_ring.h"

#include <QEvent>
#include <QPainter>

namespace lumieno {

FocusRing::FocusRing(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::follow(QWidget* target)
{
    // The QPointer turns null if the target is destroyed, so a dead widget is never touched here.
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    const bool shown =
        m_target && !m_target->isHidden() && m_target->window()->focusWidget() == m_target;
    if (!shown) {
        hide();
        return;
    }
    // geometry() is relative to the target's parent, so the ring must have that same parent to
    // line up.
    setGeometry(m_target->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
    raise();
    show();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
    // Two pixels wide, just outside the control.
    painter.setPen(QPen(colour, kWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    // Never consumes the event, so the target still handles it.
    return false;
}

} // namespace lumieno
