#pragma once

#include <Qt>

class QWidget;

namespace lumieno::testing {

// The player's hands: a key press goes to the window as the windowing system
// sends it, a click lands on the middle of a widget.
void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key held down, and let go, on its own: with modifiers, as the windowing
// system sends a key pressed while they are already held (pressKey presses
// and lets go of the modifiers around the key).
void holdKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void releaseKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton);
// The mouse wheel over the middle of a widget, by notches (up positive), as
// the windowing system sends it: to the window, which hands it on.
void turnWheel(QWidget& widget, int notches);

} // namespace lumieno::testing
