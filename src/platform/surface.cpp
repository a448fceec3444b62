#include "surface.h"

#include <QPainter>
#include <cmath>

namespace lumieno {

namespace {

// Enough pixels to cover the surface at the ratio: at a fractional ratio its
// last row and column would otherwise fall short of a view's last pixels.
QSize imageSize(QSize size, qreal ratio)
{
    return QSize(static_cast<int>(std::ceil(size.width() * ratio - 1e-6)),
                 static_cast<int>(std::ceil(size.height() * ratio - 1e-6)));
}

} // namespace

Surface::Surface(QSize size, QColor background, qreal devicePixelRatio)
    : m_size(size), m_background(background),
      m_image(imageSize(size, devicePixelRatio), QImage::Format_RGB32)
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

void Surface::setDevicePixelRatio(qreal ratio)
{
    m_image = QImage(imageSize(m_size, ratio), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    assignPicture(Picture(m_picture));
}

void Surface::refresh(const QRect& area)
{
    const QRect whole(QPoint(0, 0), m_size);
    m_refreshedArea = area.isNull() ? whole : area & whole;
    ++m_refreshCount;
    if (m_onRefresh)
        m_onRefresh();
}

} // namespace lumieno
