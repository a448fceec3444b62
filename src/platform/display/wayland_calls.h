#pragma once

// The calls of the Wayland module (lumieno_wayland.so), the one part of the
// program that speaks the Wayland protocol itself. The module is loaded only
// on a Wayland session, so that under X11 no Wayland library is mapped.

extern "C" {

// Whether the compositor of the display (a wl_display) offers the global of
// that interface name. Asked on a queue of the module's own, so that Qt's
// own events are left to Qt.
using LumienoWaylandOffersGlobal = bool (*)(void* display, const char* interfaceName);

// Sends xdg_toplevel.unset_maximized for the toplevel (an xdg_toplevel).
using LumienoWaylandUnsetMaximized = void (*)(void* toplevel);
}
