#pragma once

#include <QByteArray>

class QWidget;

namespace lumieno::compositor {

// Whether the compositor, not the program, places the windows and has the
// last word on their state (Wayland): a window cannot move itself there, and
// it learns where it stands only from what the compositor tells it.
bool placesWindows();

// Whether the windowing system lets the program bring a window to the front
// when another start asks it to: X11 does; a Wayland compositor only through
// its activation protocol (xdg-activation), which not every one offers.
bool offersActivation();

// Brings the window to the front. On Wayland the activation token of the
// start that asked (its XDG_ACTIVATION_TOKEN, from its launcher) lets the
// compositor know the request comes from the reader; without one the
// compositor may only mark the window as wanting attention.
void activate(QWidget& window, const QByteArray& token);

// Keeps a window of fixed size out of the maximized state, for as long as it
// lives. Where the compositor draws no title bars (GNOME, weston), Qt 6.4
// draws its own, and it offers maximize and minimize on every window whatever
// the window's flags. Weston maximizes such a window when asked and then
// ends the program's connection at its next frame, drawn at the window's
// own size and not the screen's. The maximize is withdrawn in the very
// message that asks for it, so the compositor never acts on it: the button
// does nothing, as it does for such a window on GNOME.
void keepUnmaximized(QWidget& window);

} // namespace lumieno::compositor
