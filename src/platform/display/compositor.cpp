#include "compositor.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstring>
#include <optional>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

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

} // namespace lumieno::compositor
