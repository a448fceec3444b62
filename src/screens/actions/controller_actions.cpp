#include "controller_actions.h"

#include "action_set.h"
#include "message_box_actions.h"
#include "platform/host/host.h"
#include "platform/host/message_box.h"
#include "platform/input/controller_source.h"
#include "press_guard.h"
#include "state/controller_mapping.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace lumieno {

namespace {

using A = ReaderAction;
namespace ca = controller_action;

// One of the actions a name stands for, and whether an input held down does
// it again at each repeat (as its key would) or takes the repeats doing
// nothing.
struct Step
{
    ReaderAction action;
    bool repeats = false;
};

// What each name of the mapping does: its actions, the first that can act
// doing it; held, from the press to the release; answers, answering the
// window in front as Enter does (which a guarded window holds back when it
// comes too soon).
struct PadAction
{
    QString id;
    std::vector<Step> steps;
    bool held = false;
    bool answers = false;
};

const std::vector<PadAction>& padActions()
{
    static const std::vector<PadAction> actions{
        // Enter's way: the rest of a page being typed (once however long
        // held), a waiting page moved on (at each repeat), and, over a page
        // that waits held, the focused control of what stands over it.
        {ca::kNextPage, {{A::FinishPage}, {A::NextPage, true}, {A::PressFocused}}, false, true},
        {ca::kFinishPage, {{A::FinishPage}}, false, true},
        {ca::kPressFocused, {{A::PressFocused}}, false, true},
        {ca::kSkipRead, {{A::SkipReadHeld}}, true},
        {ca::kSkipAll, {{A::SkipAllHeld}}, true},
        {ca::kAutoAdvance, {{A::AutoAdvance}}},
        {ca::kBacklog, {{A::Backlog}}},
        {ca::kCopy, {{A::Copy}}},
        {ca::kSettings, {{A::Settings}}},
        {ca::kFullScreen, {{A::FullScreen}}},
        {ca::kMenu, {{A::Menu}}},
        {ca::kClose, {{A::Close}}},
        // Backspace's way: back a page, and held down, back again at each
        // repeat.
        {ca::kBackPage, {{A::BackPage, true}}},
        // The arrows' way: the backlog a line, or left and right a screen;
        // the focus a step in a grid, or else along the window's controls.
        {ca::kFocusUp, {{A::ScrollLineUp, true}, {A::FocusUp, true}, {A::FocusPrevious, true}}},
        {ca::kFocusDown, {{A::ScrollLineDown, true}, {A::FocusDown, true}, {A::FocusNext, true}}},
        {ca::kFocusLeft, {{A::ScrollPageUp, true}, {A::FocusLeft, true}, {A::FocusPrevious, true}}},
        {ca::kFocusRight, {{A::ScrollPageDown, true}, {A::FocusRight, true}, {A::FocusNext, true}}},
    };
    return actions;
}

const PadAction* padActionNamed(const QString& id)
{
    const std::vector<PadAction>& actions = padActions();
    const auto found = std::ranges::find(actions, id, &PadAction::id);
    return found == actions.end() ? nullptr : &*found;
}

ActionInput fromCode(bool release = false)
{
    ActionInput input;
    input.kind = ActionInput::Kind::Code;
    input.release = release;
    return input;
}

} // namespace

ControllerActions::ControllerActions(Host& host, QWidget& base, const ControllerMapping& mapping)
    : m_host(host), m_base(&base), m_mapping(mapping)
{
    m_host.controllers().setHandler([this](const ControllerEvent& event) { heard(event); });
}

ControllerActions::~ControllerActions()
{
    m_host.controllers().setHandler({});
}

QWidget* ControllerActions::windowInFront() const
{
    if (QWidget* modal = m_host.topModal())
        return modal;
    return m_base.data();
}

void ControllerActions::heard(const ControllerEvent& event)
{
    switch (event.kind) {
    case ControllerEvent::Kind::Pressed:
        pressed(event.input, false);
        break;
    case ControllerEvent::Kind::Repeated:
        pressed(event.input, true);
        break;
    case ControllerEvent::Kind::Released:
        released(event.input);
        break;
    case ControllerEvent::Kind::Connected:
    case ControllerEvent::Kind::Disconnected:
        break;
    }
}

void ControllerActions::pressed(const QString& input, bool repeat)
{
    QWidget* window = windowInFront();
    if (!window)
        return;
    // A message box knows nothing of the reader's actions: its OK is given
    // them here.
    if (auto* box = qobject_cast<MessageBox*>(window))
        MessageBoxActions::of(*box);
    const ControllerContext context = hasActionSet(*window, ActionScope::Reader)
                                          ? ControllerContext::Reading
                                          : ControllerContext::Window;
    const PadAction* pad = padActionNamed(m_mapping.action(context, input));
    if (!pad || (repeat && pad->held))
        return;
    auto* guard = window->findChild<PressGuard*>(QString(), Qt::FindDirectChildrenOnly);
    if (guard && guard->holdsBackButton(input, repeat, pad->answers, m_host.now()))
        return;
    for (const Step& step : pad->steps) {
        ActionSet* actions = actionSetFor(*window, step.action);
        if (!actions)
            continue;
        // Held down, it does nothing more where its key would not.
        if (repeat && !step.repeats)
            return;
        if (pad->held)
            m_held.push_back(Held{input, window, step.action});
        // What the action does may take the window, and this input's set,
        // with it.
        actions->trigger(step.action, fromCode());
        m_listeners.tell(input, step.action);
        return;
    }
}

void ControllerActions::released(const QString& input)
{
    std::vector<Held> letGo;
    std::erase_if(m_held, [&](const Held& held) {
        if (held.input != input)
            return false;
        letGo.push_back(held);
        return true;
    });
    for (const Held& held : letGo) {
        if (!held.window)
            continue;
        if (ActionSet* actions = actionSetOffering(*held.window, held.action))
            actions->release(held.action, fromCode(true));
    }
}

} // namespace lumieno
