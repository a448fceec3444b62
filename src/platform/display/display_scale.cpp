#include "display_scale.h"

#include "compositor.h"

#include <QApplication>
#include <QBackingStore>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <vector>

namespace lumieno::display_scale {

namespace {

qreal g_scale = 1.0;

// A platform's geometry is in its own native pixels: the device's on X11,
// the compositor's logical ones on Wayland, where each holds as many device
// pixels as the platform's ratio (the output's buffer scale) says.
QRect nativeToDevice(const QRect& native, qreal platformRatio)
{
    return QRect((QPointF(native.topLeft()) * platformRatio).toPoint(),
                 (QSizeF(native.size()) * platformRatio).toSize());
}

// Each screen's own factor, before this file first set one for it: Qt's
// per-screen factor takes the place of the platform's, so the scale is put
// on top of it here.
qreal ownFactor(const QScreen& screen)
{
    static QHash<QString, qreal> factors;
    const auto known = factors.constFind(screen.name());
    if (known != factors.cend())
        return *known;
    const qreal global = QHighDpiScaling::factor(static_cast<const QScreen*>(nullptr));
    const qreal factor = QHighDpiScaling::factor(&screen) / global;
    factors.insert(screen.name(), factor);
    return factor;
}

// The window's frame on the device at the new scale: around a client area
// centred on centre, moved inside its screen's available area.
QRect placedFrame(const QWidget& window, QPoint centre)
{
    QWindow& handle = *window.windowHandle();
    QRect client(QPoint(), QHighDpi::toNativePixels(window.size(), &handle));
    client.moveCenter(centre);
    QRect outer = client.marginsAdded(handle.handle()->frameMargins());
    if (handle.screen()) {
        const QRect area = handle.screen()->handle()->availableGeometry();
        outer.moveRight(std::min(outer.right(), area.right()));
        outer.moveBottom(std::min(outer.bottom(), area.bottom()));
        outer.moveLeft(std::max(outer.left(), area.left()));
        outer.moveTop(std::max(outer.top(), area.top()));
    }
    return outer;
}

// The logical point that comes out at or above and left of the device
// point: at scale 2 a logical pixel covers two device pixels, and rounding
// the other way could push a window's edge off the screen.
QPoint logicalAtOrBefore(QPoint device, const QWindow& window)
{
    QPoint logical = QHighDpi::fromNativePixels(device, &window);
    const QPoint back = QHighDpi::toNativePixels(logical, &window);
    if (back.x() > device.x())
        logical.rx() -= 1;
    if (back.y() > device.y())
        logical.ry() -= 1;
    return logical;
}

// Qt does not lay out windows again when a screen's factor changes: each
// one's native window, backing store and widgets are told here.
void layOutAgain(QWidget& window, QPoint centre)
{
    QWindow& handle = *window.windowHandle();
    if (!(window.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))) {
        const QRect frame = placedFrame(window, centre);
        // The size is the client's; the position the frame's, which is the
        // one window managers keep to.
        handle.resize(window.size());
        handle.setFramePosition(logicalAtOrBefore(frame.topLeft(), handle));
    }
    QEvent screenChanged(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&handle, &screenChanged);
    if (QBackingStore* store = window.backingStore())
        store->resize(window.size());
    // A window's repaint leaves out the children that paint themselves whole:
    // each is asked on its own, since the backing store is new.
    window.update();
    for (QWidget* child : window.findChildren<QWidget*>())
        child->update();
}

} // namespace

qreal scale()
{
    return g_scale;
}

void setScale(qreal scale)
{
    if (qFuzzyCompare(scale, g_scale))
        return;
    struct Placed
    {
        QWidget* window;
        QPoint centre;
    };
    std::vector<Placed> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QWindow* handle = window->windowHandle();
        if (handle && handle->handle())
            windows.push_back({window, handle->handle()->geometry().center()});
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        const qreal own = ownFactor(*screen);
        QHighDpiScaling::setScreenFactor(screen, own * scale);
    }
    g_scale = scale;
    for (const Placed& placed : windows)
        layOutAgain(*placed.window, placed.centre);
}

void placeAfresh()
{
    if (!compositor::placesWindows())
        return;
    // The window in front, the modal one or the active one, comes back last,
    // so that it is in front again and has the focus.
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != front &&
            !(window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
            shown.push_back(window);
    }
    if (front && front->isVisible() &&
        !(front->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        shown.push_back(front);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        (*it)->hide();
    for (QWidget* window : shown)
        window->show();
}

qreal highestRatio()
{
    qreal highest = 1.0;
    for (const QScreen* screen : QGuiApplication::screens())
        highest = std::max(highest, screen->devicePixelRatio());
    return highest;
}

qreal baseRatio(const QScreen& screen)
{
    return screen.devicePixelRatio() / g_scale;
}

QRect deviceGeometry(const QScreen& screen)
{
    const QPlatformScreen& platform = *screen.handle();
    return nativeToDevice(platform.geometry(), platform.devicePixelRatio());
}

QRect deviceAvailableGeometry(const QScreen& screen)
{
    const QPlatformScreen& platform = *screen.handle();
    return nativeToDevice(platform.availableGeometry(), platform.devicePixelRatio());
}

QRect deviceFrameGeometry(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (handle && handle->handle()) {
        const QPlatformWindow& platform = *handle->handle();
        return nativeToDevice(platform.geometry().marginsAdded(platform.frameMargins()),
                              platform.devicePixelRatio());
    }
    const qreal ratio = window.devicePixelRatioF();
    const QRect frame = window.frameGeometry();
    return QRect((QPointF(frame.topLeft()) * ratio).toPoint(),
                 (QSizeF(frame.size()) * ratio).toSize());
}

} // namespace lumieno::display_scale
