#pragma once

#include <Qt>

namespace lumieno {

// What a key asks of the view, from whichever window of the program has the
// focus, as the program's bindings say (default_bindings.cpp).
enum class ViewCommand
{
    None,
    ScaleUp,          // Ctrl and +, or Ctrl and = where + needs Shift
    ScaleDown,        // Ctrl and -
    ScaleReset,       // Ctrl and 0
    ToggleFullScreen, // F11, Alt and Enter
    LeaveFullScreen,  // Escape
};

ViewCommand viewCommandOf(int key, Qt::KeyboardModifiers modifiers);

} // namespace lumieno
