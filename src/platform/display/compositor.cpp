#include "compositor.h"

#include "wayland_calls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

namespace lumieno::compositor {

namespace {

// The Wayland module's calls, loaded the first time they are needed (only
// ever on Wayland). Without the module the compositor is taken to offer
// nothing, and a maximize is still withdrawn on Qt's side.
struct WaylandCalls
{
    LumienoWaylandOffersGlobal offersGlobal = nullptr;
    LumienoWaylandUnsetMaximized unsetMaximized = nullptr;
};

const WaylandCalls& waylandCalls()
{
    static const WaylandCalls calls = [] {
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/lumieno_wayland.so"));
        return WaylandCalls{
            reinterpret_cast<LumienoWaylandOffersGlobal>(
                module.resolve("lumieno_wayland_offers_global")),
            reinterpret_cast<LumienoWaylandUnsetMaximized>(
                module.resolve("lumieno_wayland_unset_maximized")),
        };
    }();
    return calls;
}

bool offersGlobal(const char* interfaceName)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    void* display =
        native ? native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")) : nullptr;
    const WaylandCalls& wayland = waylandCalls();
    return display && wayland.offersGlobal && wayland.offersGlobal(display, interfaceName);
}

// Watches one window's state from its first showing on, and takes a maximize
// of a window of fixed size back before it reaches the compositor.
class MaximizeRefusal : public QObject
{
public:
    explicit MaximizeRefusal(QWidget& window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show)
            watch();
        return false;
    }

private:
    void watch()
    {
        QWindow* handle = m_window.windowHandle();
        if (!handle || handle == m_watched)
            return;
        m_watched = handle;
        // Direct: Qt tells the state as soon as it has asked for it, before
        // the request leaves for the compositor.
        connect(
            handle, &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) { refuse(state); }, Qt::DirectConnection);
    }

    void refuse(Qt::WindowState state)
    {
        if (state != Qt::WindowMaximized || !m_watched ||
            m_window.minimumSize() != m_window.maximumSize())
            return;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        void* toplevel =
            native ? native->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), m_watched)
                   : nullptr;
        // Qt asks only for a change from the state the compositor last
        // confirmed, which was not maximized: the withdrawal is ours to send.
        const WaylandCalls& wayland = waylandCalls();
        if (toplevel && wayland.unsetMaximized)
            wayland.unsetMaximized(toplevel);
        m_watched->setWindowStates(m_watched->windowStates() & ~Qt::WindowMaximized);
    }

    QWidget& m_window;
    QPointer<QWindow> m_watched;
};

} // namespace

bool placesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool offersActivation()
{
    if (!placesWindows())
        return true;
    // What a compositor offers does not change while it runs.
    static const bool offered = offersGlobal("xdg_activation_v1");
    return offered;
}

void activate(QWidget& window, const QByteArray& token)
{
    // Qt's Wayland shell activates a window with the token it finds in the
    // environment, and takes it out again.
    if (placesWindows() && !token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token);
    window.activateWindow();
}

void keepUnmaximized(QWidget& window)
{
    if (placesWindows())
        new MaximizeRefusal(window);
}

} // namespace lumieno::compositor
