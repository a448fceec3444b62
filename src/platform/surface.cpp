#include "surface.h"

#include <QPainter>

namespace lumieno {

Surface::Surface(QSize size, QColor background, qreal devicePixelRatio)
    : m_size(size), m_background(background), m_image(size * devicePixelRatio, QImage::Format_RGB32)
{
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(m_background);
}

void Surface::clear()
{
    m_picture = Picture();
    m_image.fill(m_background);
}

void Surface::assignPicture(const Picture& picture)
{
    m_picture = picture;
    m_image.fill(m_background);
    if (picture.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.drawImage(QPoint(0, 0), picture.image);
}

void Surface::refresh()
{
    ++m_refreshCount;
    if (m_onRefresh)
        m_onRefresh();
}

} // namespace lumieno
