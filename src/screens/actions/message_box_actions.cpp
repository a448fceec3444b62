/*
 * Gives a message box one set of actions, made at the first request and found again among the
 * box's children later.
 */
#include "message_box_actions.h"

#include "platform/host/message_box.h"

namespace lumieno {

MessageBoxActions::MessageBoxActions(MessageBox& box)
    : QObject(&box), m_actions(ActionScope::MessageBox, &box)
{
    for (ReaderAction action : {ReaderAction::PressFocused, ReaderAction::Close})
        m_actions.offer(action, [&box](const ActionInput&) { box.accept(); });
}

ActionSet& MessageBoxActions::of(MessageBox& box)
{
    auto* made = box.findChild<MessageBoxActions*>(QString(), Qt::FindDirectChildrenOnly);
    // The constructor parents the set to the box, which therefore deletes it.
    if (!made)
        made = new MessageBoxActions(box);
    return made->actions();
}

} // namespace lumieno
