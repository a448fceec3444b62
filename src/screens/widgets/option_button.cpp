/*
 * Emits mouseMoved after the radio button's own handling; mouse tracking brings moves without a
 * button held.
 */
#include "option_button.h"

#include <QMouseEvent>

namespace lumieno {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    setMouseTracking(true);
}

void OptionButton::mouseMoveEvent(QMouseEvent* event)
{
    QRadioButton::mouseMoveEvent(event);
    emit mouseMoved();
}

} // namespace lumieno
