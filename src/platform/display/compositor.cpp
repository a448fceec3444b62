#include "compositor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <optional>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

namespace lumieno::compositor {

namespace {

// The globals the compositor offers, asked on a queue of our own so that
// Qt's own events are left to Qt.
bool offersGlobal(const char* interfaceName)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                 QByteArrayLiteral("wl_display")))
                           : nullptr;
    if (!display)
        return false;
    struct Search
    {
        const char* name;
        bool found = false;
    } search{interfaceName};
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            auto* wanted = static_cast<Search*>(data);
            if (std::strcmp(interface, wanted->name) == 0)
                wanted->found = true;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_registry_add_listener(registry, &listener, &search);
    // One round trip: the compositor names every global at once.
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return search.found;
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
        auto* toplevel = native ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow(
                                      QByteArrayLiteral("xdg_toplevel"), m_watched))
                                : nullptr;
        // Qt asks only for a change from the state the compositor last
        // confirmed, which was not maximized: the withdrawal is ours to send.
        if (toplevel)
            xdg_toplevel_unset_maximized(toplevel);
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
