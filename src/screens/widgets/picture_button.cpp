#include "picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumieno {

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setPicture(picture);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    setAttribute(Qt::WA_OpaquePaintEvent, !m_picture.isNull() && !m_picture.hasAlphaChannel());
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // A click is a press and a release on the picture.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    // Taken here, so the window behind never sees a movement over a picture.
    event->accept();
    emit mouseMoved();
}

} // namespace lumieno
