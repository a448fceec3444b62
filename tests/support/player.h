#pragma once

#include <Qt>

class QWidget;

namespace lumieno::testing {

// The player's hands: a key press goes to the window as the windowing system
// sends it, a click lands on the middle of a widget.
void pressKey(QWidget& window, Qt::Key key);
void click(QWidget& widget);

} // namespace lumieno::testing
