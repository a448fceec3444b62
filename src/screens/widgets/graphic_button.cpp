#include "graphic_button.h"

#include <QPainter>
#include <QPalette>

namespace lumieno {

GraphicButton::GraphicButton(const QString& caption, const QPixmap& face, QWidget* parent)
    : QPushButton(caption, parent), m_face(face), m_backColour(palette().color(QPalette::Button))
{
    // Reached with Tab; Enter presses it when it has the focus, as Space does.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(true);
}

void GraphicButton::setBackColour(const QColor& colour)
{
    m_backColour = colour;
    update();
}

void GraphicButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, m_backColour);

    // The picture centred on the face (clipped where it is larger); a pressed
    // button, or a checked one, shifts face and caption down and right by a
    // pixel.
    const bool sunk = isDown() || isChecked();
    const QPoint shift = sunk ? QPoint(1, 1) : QPoint(0, 0);
    const QPoint topLeft((face.width() - m_face.width()) / 2,
                         (face.height() - m_face.height()) / 2);
    painter.drawPixmap(topLeft + shift, m_face);

    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(face.translated(shift), Qt::AlignCenter | Qt::TextSingleLine, text());

    // A raised edge, sunken while pressed or checked.
    const QColor light = sunk ? QColor(64, 64, 64) : QColor(255, 255, 255);
    const QColor dark = sunk ? QColor(255, 255, 255) : QColor(64, 64, 64);
    painter.setPen(light);
    painter.drawLine(face.topLeft(), face.topRight());
    painter.drawLine(face.topLeft(), face.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(face.bottomLeft(), face.bottomRight());
    painter.drawLine(face.topRight(), face.bottomRight());
    if (hasFocus()) {
        // The focus mark: a solid ring inside the edge, in the highlight colour.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(face).adjusted(3, 3, -3, -3));
    }
}

} // namespace lumieno
