#include "surface_view.h"

#include "surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumieno {

SurfaceView::SurfaceView(Surface& surface, QWidget* parent) : QWidget(parent), m_surface(surface)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface.setRefreshHandler([this] { update(); });
}

SurfaceView::~SurfaceView()
{
    m_surface.setRefreshHandler(nullptr);
}

void SurfaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(QRect(m_offset, m_surface.size()), m_surface.image());
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace lumieno
