#pragma once

#include <functional>

class QWidget;

namespace lumieno {

class Host;

// Runs the task once, on the event loop's turn after the window first
// showed on the screen (mapped and drawn): for work that must not hold up
// the first sight of the program. The window must have been shown; nothing
// runs if it goes first.
void afterShown(Host& host, QWidget& window, std::function<void()> task);

} // namespace lumieno
