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
    : m_size(size), m_background(background), m_ratio(devicePixelRatio), m_fill(background)
{
}

QImage& Surface::image()
{
    if (m_image.isNull())
        makePixels();
    return m_image;
}

const QImage& Surface::image() const
{
    if (m_image.isNull())
        makePixels();
    return m_image;
}

bool Surface::pictureFillsIt() const
{
    const QImage& picture = m_picture.image;
    return m_ratio == 1.0 && m_picture.kind == PictureKind::Bitmap && picture.size() == m_size &&
           picture.format() == QImage::Format_RGB32 && picture.devicePixelRatio() == 1.0;
}

void Surface::makePixels() const
{
    // A bitmap of exactly the surface's size covers the background whole:
    // the surface shares its pixels, and a drawing on either copies them.
    if (pictureFillsIt()) {
        m_image = m_picture.image;
        return;
    }
    m_image = QImage(imageSize(m_size, m_ratio), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(m_ratio);
    paintPixels();
}

void Surface::paintPixels() const
{
    m_image.fill(m_fill);
    if (m_picture.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.drawImage(QPoint(0, 0), m_picture.image);
}

void Surface::renew()
{
    m_fill = m_background;
    // Pixels of the surface's own are painted again where they are, as a
    // surface cleared often (the visible scene) would otherwise take new
    // memory each time; shared ones, or none yet, wait for the next use.
    if (!m_image.isNull() && m_image.isDetached() && !pictureFillsIt())
        paintPixels();
    else
        m_image = QImage();
}

void Surface::clear()
{
    m_picture = Picture();
    renew();
}

void Surface::assignPicture(const Picture& picture)
{
    m_picture = picture;
    renew();
}

void Surface::sharePixelsOf(const Surface& other)
{
    Q_ASSERT(other.m_size == m_size && other.m_ratio == m_ratio);
    m_image = other.image();
}

void Surface::setDevicePixelRatio(qreal ratio)
{
    m_ratio = ratio;
    m_image = QImage();
    m_fill = m_background;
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
