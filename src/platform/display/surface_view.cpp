#include "surface_view.h"

#include "platform/host/callback_guard.h"
#include "surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace lumieno {

SurfaceView::SurfaceView(Surface& surface, QWidget* parent) : QWidget(parent), m_surface(surface)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The view and its surface may go in either order: the surface tells a
    // view that is gone nothing, and the view never touches it as it goes.
    m_surface.setRefreshHandler(guarded(this, [this] { update(m_surface.refreshedArea()); }));
}

SurfaceView::~SurfaceView() = default;

void SurfaceView::paintEvent(QPaintEvent* event)
{
    // Only what is to be repainted is drawn: at a large scale a typed
    // character costs its own cell, not the whole image.
    QPainter painter(this);
    const QRect imageArea(QPoint(0, 0), m_surface.size());
    for (const QRect& around : QRegion(event->rect()) - imageArea)
        painter.fillRect(around, palette().window());
    const QRect shown = event->rect() & imageArea;
    if (shown.isEmpty())
        return;
    const QImage& image = m_surface.image();
    const qreal ratio = image.devicePixelRatio();
    // Enlarged by a whole factor, each pixel is an exact block; by a
    // fractional one (the full screen of a 1280 x 800 screen), blocks of
    // unequal sizes would show, so the picture is scaled smoothly.
    const qreal enlarged = devicePixelRatioF() / ratio;
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          std::abs(enlarged - std::round(enlarged)) > 1e-6);
    const QRectF source(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio);
    painter.drawImage(QRectF(shown), image, source);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        emit clicked();
    else if (event->button() == Qt::RightButton)
        emit rightClicked();
}

} // namespace lumieno
