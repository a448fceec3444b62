/*
 * Translates a key and its modifiers into a view command by building a key press and trying it
 * against the program's default bindings in order. The first match that stands for a view action
 * decides; a match for another action is passed over and the search goes on.
 */
#include "view_keys.h"

#include "screens/actions/action_binding.h"

#include <QKeyEvent>

namespace lumieno {

ViewCommand viewCommandOf(int key, Qt::KeyboardModifiers modifiers)
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    for (const Binding& binding : defaultBindings(ActionScope::Program)) {
        // Bindings whose input is not a key give null here and are skipped.
        const auto* press = std::get_if<KeyBinding>(&binding.input);
        if (!press || !press->matches(event))
            continue;
        switch (binding.action) {
        case ReaderAction::ScaleUp:
            return ViewCommand::ScaleUp;
        case ReaderAction::ScaleDown:
            return ViewCommand::ScaleDown;
        case ReaderAction::ScaleReset:
            return ViewCommand::ScaleReset;
        case ReaderAction::FullScreen:
            return ViewCommand::ToggleFullScreen;
        case ReaderAction::LeaveFullScreen:
            return ViewCommand::LeaveFullScreen;
        default:
            break;
        }
    }
    return ViewCommand::None;
}

} // namespace lumieno
