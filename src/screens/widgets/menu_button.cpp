#include "menu_button.h"

#include "fitted_text.h"
#include "platform/display/fonts.h"
#include "screen_assets.h"

#include <QPainter>
#include <QPainterPath>

namespace lumieno {

namespace {

// The settings dialog's band, and the shades of it a button takes.
const QColor kFace(234, 210, 128);
const QColor kFaceLit(244, 226, 160); // under the pointer
const QColor kFaceDown(214, 184, 98); // pressed
const QColor kFaceGreyed(238, 230, 206);
const QColor kEdge(176, 136, 80);
const QColor kCaptionGreyed(160, 146, 128);
const QColor kLampOn(226, 96, 32);
const QColor kLampOff(255, 248, 226);
constexpr qreal kRadius = 4;
constexpr int kLampSize = 8;
constexpr int kLampLeft = 7;

} // namespace

MenuButton::MenuButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setFont(proportionalGothic(13, true));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
}

void MenuButton::setState(std::optional<bool> on)
{
    setCheckable(on.has_value());
    if (on)
        setChecked(*on);
    update();
}

QRect MenuButton::captionRect() const
{
    // Room for the pressed shift on the right and below.
    QRect caption = rect().adjusted(4, 1, -5, -2);
    if (isCheckable())
        caption.setLeft(kLampLeft + kLampSize + 2);
    return caption;
}

QFont MenuButton::captionFont() const
{
    return fittedFont(font(), text(), captionRect().size(), Qt::AlignCenter);
}

void MenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = kFace;
    if (!isEnabled())
        fill = kFaceGreyed;
    else if (isDown())
        fill = kFaceDown;
    else if (underMouse())
        fill = kFaceLit;
    painter.setPen(QPen(isEnabled() ? kEdge : kCaptionGreyed, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, kRadius, kRadius);

    if (isCheckable()) {
        // The lamp, lit while on; the caption beside it.
        const QRectF lamp(kLampLeft, (height() - kLampSize) / 2.0, kLampSize, kLampSize);
        painter.setPen(QPen(isEnabled() ? kEdge : kCaptionGreyed, 1));
        painter.setBrush(isChecked() && isEnabled() ? kLampOn : kLampOff);
        painter.drawEllipse(lamp);
    }
    // Pressed, the caption shifts down and right by a pixel, inside the
    // room it is fitted to.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    painter.setFont(captionFont());
    painter.setPen(isEnabled() ? QColor(kHeadingColour) : kCaptionGreyed);
    painter.drawText(captionRect().translated(shift), Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        // The focus mark of the program's buttons: a solid ring inside the
        // edge, in the highlight colour.
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), kRadius - 1, kRadius - 1);
    }
}

} // namespace lumieno
