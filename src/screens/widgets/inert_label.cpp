/*
 * Accepts presses and releases, and signals a click on release.
 */
#include "inert_label.h"

#include <QMouseEvent>

namespace lumieno {

void InertLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void InertLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing outside the label cancels the click: nothing is emitted.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        emit clicked();
    else if (event->button() == Qt::RightButton)
        emit rightClicked();
}

} // namespace lumieno
