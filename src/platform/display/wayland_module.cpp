// The Wayland module: what the program asks of a Wayland compositor beside
// Qt, through libwayland-client.

#include "wayland_calls.h"

#include <QtGlobal>
#include <cstring>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

// The answer is also false when there is no display or no name to ask for, and when the round trip
// fails before the global is named.
extern "C" Q_DECL_EXPORT bool lumieno_wayland_offers_global(void* display,
                                                            const char* interfaceName)
{
    auto* connection = static_cast<wl_display*>(display);
    if (!connection || !interfaceName)
        return false;
    struct Search
    {
        const char* name;
        bool found = false;
    } search{interfaceName};
    // The callbacks capture nothing, so one listener serves every call; the Search of each call
    // reaches them through data.
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            auto* wanted = static_cast<Search*>(data);
            if (std::strcmp(interface, wanted->name) == 0)
                wanted->found = true;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_event_queue* queue = wl_display_create_queue(connection);
    // The registry takes its queue from the wrapper as it is made, so none of its events can land
    // on the default queue, as they could if the queue were set afterwards.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(connection));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_registry_add_listener(registry, &listener, &search);
    // One round trip: the compositor names every global at once.
    wl_display_roundtrip_queue(connection, queue);
    // Registry and wrapper go before the queue they are attached to.
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return search.found;
}

extern "C" Q_DECL_EXPORT void lumieno_wayland_unset_maximized(void* toplevel)
{
    if (toplevel)
        xdg_toplevel_unset_maximized(static_cast<xdg_toplevel*>(toplevel));
}
