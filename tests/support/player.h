#pragma once

#include <Qt>

class QWidget;

namespace lumieno::testing {

// The player's hands: a key press goes where Qt would send it (the window's
// focus widget), a click lands on the middle of a widget.
void pressKey(QWidget& window, Qt::Key key);
void click(QWidget& widget);

} // namespace lumieno::testing
