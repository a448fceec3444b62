#include "view_keys.h"

namespace lumieno {

ViewCommand viewCommandOf(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's keys count as the others; Shift makes + on many layouts.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ViewCommand::ScaleUp;
        case Qt::Key_Minus:
            return ViewCommand::ScaleDown;
        case Qt::Key_0:
            return ViewCommand::ScaleReset;
        default:
            return ViewCommand::None;
        }
    }
    // Enter with Alt held, whatever else is: it never reaches the page.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::AltModifier))
        return ViewCommand::ToggleFullScreen;
    if (held == Qt::NoModifier && !(modifiers & Qt::ShiftModifier)) {
        if (key == Qt::Key_F11)
            return ViewCommand::ToggleFullScreen;
        if (key == Qt::Key_Escape)
            return ViewCommand::LeaveFullScreen;
    }
    return ViewCommand::None;
}

} // namespace lumieno
