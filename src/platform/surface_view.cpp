/*
 * Shows a Surface's image in a widget: a refresh of the surface schedules a repaint of just the
 * refreshed area, shifted by the view's offset, and a left-button release inside the widget emits
 * clicked().
 */
#include "surface_view.h"

#include "surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace lumieno {

SurfaceView::SurfaceView(Surface& surface, QWidget* parent) : QWidget(parent), m_surface(surface)
{
    // Qt then erases nothing beforehand, so paintEvent() has to fill the margin around the image
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface.setRefreshHandler([this] { update(m_surface.refreshedArea().translated(m_offset)); });
}

SurfaceView::~SurfaceView()
{
    // The handler captures this, so it must not outlive the view.
    m_surface.setRefreshHandler(nullptr);
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    // Only what is to be repainted is drawn: at a large scale a typed
    // character costs its own cell, not the whole image.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect imageArea(m_offset, m_surface.size());
    for (const QRect& around : QRegion(event->rect()) - imageArea)
        painter.fillRect(around, palette().window());
    const QRect shown = event->rect() & imageArea;
    if (shown.isEmpty())
        return;
    const QImage& image = m_surface.image();
    const qreal ratio = image.devicePixelRatio();
    // The source is in image pixels: at ratio 1.5, 10 units past the offset is pixel 15.
    const QRectF source(QPointF(shown.topLeft() - m_offset) * ratio, QSizeF(shown.size()) * ratio);
    painter.drawImage(QRectF(shown), image, source);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace lumieno
