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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace lumieno
