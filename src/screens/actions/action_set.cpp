/*
 * Matches keys, clicks and wheel turns against a scope's table of bindings and runs the first
 * bound action that is offered and can act. Each set puts itself on a shared list while it lives,
 * which lets callers that know only a window find the set to ask. Input comes in through the take
 * functions, code through trigger and release; both end in the private run, which does the work
 * and then tells the listeners. Since that work may destroy the set, nothing here touches a member
 * once run has returned.
 */
#include "action_set.h"

#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lumieno {

namespace {

ActionInput keyInput(const QKeyEvent& key, bool release)
{
    ActionInput input;
    input.kind = ActionInput::Kind::Key;
    input.release = release;
    input.key = key.key();
    return input;
}

// Every set there is, for actionSetFor.
std::vector<ActionSet*>& allSets()
{
    // Built at first use, so it is ready however early the first set is constructed. The sets
    // stand in order of construction, which settles ties of rank in firstSet.
    static std::vector<ActionSet*> sets;
    return sets;
}

// The order in which input reaches the sets of one window.
int rankOf(ActionScope scope)
{
    // The lower rank is asked first: what stands over a window at 0, a window's own set at 1, the
    // program's at 2. A new scope falls to 1 unless it is named here.
    switch (scope) {
    case ActionScope::Backlog:
    case ActionScope::KanaBoard:
    case ActionScope::ReaderMenu:
        return 0;
    case ActionScope::Program:
        return 2;
    default:
        return 1;
    }
}

} // namespace

// The bindings are a view of the scope's table, not a copy, so that table must outlive the set.
// KanaBoard and MessageBox have an empty table: no input matches there, and their actions run
// through trigger.
ActionSet::ActionSet(ActionScope scope, const QWidget* window)
    : m_scope(scope), m_window(window), m_bindings(defaultBindings(scope))
{
    allSets().push_back(this);
}

ActionSet::~ActionSet()
{
    // Lookups dereference every pointer on the list, so a set must leave it before it dies.
    std::erase(allSets(), this);
}

namespace {

// Of the sets the test picks, the first that input reaches.
ActionSet* firstSet(const std::function<bool(const ActionSet&)>& picks,
                    const std::function<ActionScope(const ActionSet&)>& scopeOf)
{
    ActionSet* found = nullptr;
    for (ActionSet* set : allSets()) {
        // The comparison is strict, so of two sets with equal rank the one built first stays.
        if (picks(*set) && (!found || rankOf(scopeOf(*set)) < rankOf(scopeOf(*found))))
            found = set;
    }
    return found;
}

} // namespace

ActionSet* actionSetFor(const QWidget& window, ReaderAction action)
{
    const std::vector<ActionSet*>& sets = allSets();
    // Worked out once for the window, before any set is picked: a single covering set shuts out
    // the window's other sets, even for actions it doesn't offer itself.
    const bool covered = std::any_of(sets.begin(), sets.end(), [&window](const ActionSet* set) {
        return set->m_window == &window && set->m_covering;
    });
    return firstSet(
        [&](const ActionSet& set) {
            // A set of no window is the program's, in every window.
            const bool here = set.m_window == &window || set.m_window == nullptr;
            const bool reached = !covered || set.m_window == nullptr || set.m_covering;
            return here && reached && set.isEnabled(action);
        },
        [](const ActionSet& set) { return set.m_scope; });
}

ActionSet* actionSetOffering(const QWidget& window, ReaderAction action)
{
    const auto here = [&window](const ActionSet& set) {
        return set.m_window == &window || set.m_window == nullptr;
    };
    const auto scopeOf = [](const ActionSet& set) { return set.m_scope; };
    // Being able to act outweighs rank. If a set of rank 0 offers the action but can't do it and
    // one of rank 1 can, the second is returned; rank 0 wins only when neither can.
    if (ActionSet* enabled = firstSet(
            [&](const ActionSet& set) { return here(set) && set.isEnabled(action); }, scopeOf))
        return enabled;
    return firstSet([&](const ActionSet& set) { return here(set) && set.offers(action); }, scopeOf);
}

bool hasActionSet(const QWidget& window, ActionScope scope)
{
    // A set without a window never matches here, so the program's set isn't found by its scope.
    return std::ranges::any_of(allSets(), [&](const ActionSet* set) {
        return set->m_window == &window && set->m_scope == scope;
    });
}

void ActionSet::offer(ReaderAction action, Run run, Enabled enabled)
{
    // An action has one offer at most. Offering it again replaces the old one in place, so it
    // keeps its position in offered().
    for (Offer& offer : m_offers) {
        if (offer.action == action) {
            offer = Offer{action, std::move(run), std::move(enabled)};
            return;
        }
    }
    m_offers.push_back(Offer{action, std::move(run), std::move(enabled)});
}

// The pointer leads into m_offers and holds only until an offer is next added or replaced.
const ActionSet::Offer* ActionSet::offerOf(ReaderAction action) const
{
    for (const Offer& offer : m_offers) {
        if (offer.action == action)
            return &offer;
    }
    return nullptr;
}

bool ActionSet::offers(ReaderAction action) const
{
    return offerOf(action) != nullptr;
}

bool ActionSet::canDo(const Offer& offer) const
{
    return !offer.enabled || offer.enabled();
}

bool ActionSet::isEnabled(ReaderAction action) const
{
    const Offer* offer = offerOf(action);
    return offer && canDo(*offer);
}

void ActionSet::setState(ReaderAction action, std::function<bool()> isOn)
{
    // Drops any earlier state of the action, so stateOf finds a single one. States are kept apart
    // from offers: an action can have one without being offered.
    std::erase_if(m_states, [action](const auto& state) { return state.first == action; });
    m_states.emplace_back(action, std::move(isOn));
}

std::optional<bool> ActionSet::stateOf(ReaderAction action) const
{
    for (const auto& [stated, isOn] : m_states) {
        if (stated == action)
            return isOn();
    }
    return std::nullopt;
}

std::vector<ReaderAction> ActionSet::offered() const
{
    std::vector<ReaderAction> actions;
    for (const Offer& offer : m_offers)
        actions.push_back(offer.action);
    return actions;
}

std::vector<BindingInput> ActionSet::bindingsOf(ReaderAction action) const
{
    std::vector<BindingInput> inputs;
    for (const Binding& binding : m_bindings) {
        if (binding.action == action)
            inputs.push_back(binding.input);
    }
    return inputs;
}

void ActionSet::run(const Offer& offer, const ActionInput& input)
{
    // What the action does may take the window, and this set, with it.
    const ReaderAction action = offer.action;
    // The offer is a reference into m_offers. Without this copy, an action that replaced its own
    // offer or destroyed the set would free the function while it was still running.
    const Run work = offer.run;
    const Listeners<ReaderAction, const ActionInput&> listeners = m_listeners;
    work(input);
    listeners.tell(action, input);
}

bool ActionSet::trigger(ReaderAction action, const ActionInput& input)
{
    const Offer* offer = offerOf(action);
    if (!offer || !canDo(*offer))
        return false;
    run(*offer, input);
    return true;
}

void ActionSet::release(ReaderAction action, const ActionInput& input)
{
    // Whatever may be done now, what was held is let go.
    if (const Offer* offer = offerOf(action)) {
        ActionInput released = input;
        released.release = true;
        run(*offer, released);
    }
}

bool ActionSet::takeKey(const QKeyEvent& key)
{
    if (key.type() == QEvent::KeyRelease) {
        takeKeyRelease(key);
        return false;
    }
    return takeKeyPress(key);
}

bool ActionSet::takeKeyPress(const QKeyEvent& key)
{
    for (const Binding& binding : m_bindings) {
        const Offer* offer = offerOf(binding.action);
        if (!offer)
            continue;
        if (const auto* held = std::get_if<HeldKeyBinding>(&binding.input)) {
            // The key goes on whatever it does here.
            if (held->key == key.key()) {
                // Repeats are left out, or a key held down would start the action over and over.
                // Returning here also means that no later binding of the same key is tried.
                if (!key.isAutoRepeat() && canDo(*offer))
                    run(*offer, keyInput(key, false));
                return false;
            }
            continue;
        }
        // Stays at Each for a standard shortcut, which has no repeat setting: holding Ctrl and C
        // copies again at each repeat.
        KeyRepeat repeat = KeyRepeat::Each;
        if (const auto* press = std::get_if<KeyBinding>(&binding.input)) {
            if (!press->matches(key))
                continue;
            repeat = press->repeat;
        } else if (const auto* standard = std::get_if<StandardKeyBinding>(&binding.input)) {
            if (!key.matches(standard->key))
                continue;
        } else {
            continue;
        }
        // Tested before the repeat, so a held key is taken only while its action can act. Once it
        // can't, further repeats try the later bindings and may go on unhandled.
        if (!canDo(*offer))
            continue;
        // F11 held down switches full screen at the press; its repeats run nothing but still
        // return true.
        if (!key.isAutoRepeat() || repeat == KeyRepeat::Each)
            run(*offer, keyInput(key, false));
        return true;
    }
    return false;
}

void ActionSet::takeKeyRelease(const QKeyEvent& key)
{
    // An automatic repeat can report releases while the key is still down, and these must not end
    // the held action.
    if (key.isAutoRepeat())
        return;
    for (const Binding& binding : m_bindings) {
        const auto* held = std::get_if<HeldKeyBinding>(&binding.input);
        if (held && held->key == key.key() && offers(binding.action)) {
            release(binding.action, keyInput(key, true));
            return;
        }
    }
}

bool ActionSet::takePreviewKey(int& keyCode)
{
    for (const Binding& binding : m_bindings) {
        const auto* preview = std::get_if<PreviewKeyBinding>(&binding.input);
        const Offer* offer = offerOf(binding.action);
        if (!preview || preview->keyCode != keyCode || !offer || !canDo(*offer))
            continue;
        ActionInput input;
        input.kind = ActionInput::Kind::Key;
        input.key = keyCode;
        // Cleared before the action runs, since the action may take the caller's variable away
        // with the window. The code is already in the input: 13 goes out as input.key while
        // keyCode becomes 0.
        keyCode = 0;
        run(*offer, input);
        return true;
    }
    return false;
}

bool ActionSet::takeFocusKey(bool forward)
{
    for (const Binding& binding : m_bindings) {
        const auto* focus = std::get_if<FocusKeyBinding>(&binding.input);
        if (!focus || focus->forward != forward)
            continue;
        ActionInput input;
        input.kind = ActionInput::Kind::Key;
        input.key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
        if (trigger(binding.action, input))
            return true;
    }
    return false;
}

bool ActionSet::takeClick(ClickRegion region, Qt::MouseButton button)
{
    for (const Binding& binding : m_bindings) {
        const auto* click = std::get_if<ClickBinding>(&binding.input);
        if (!click || click->region != region || click->button != button)
            continue;
        ActionInput input;
        input.kind = ActionInput::Kind::Click;
        // A refused action leaves the click to the next binding. With the reader's table, a left
        // click on the text tries FinishPage, then NextPage if that can't act.
        if (trigger(binding.action, input))
            return true;
    }
    return false;
}

bool ActionSet::takeWheel(QPoint angleDelta)
{
    // Only the vertical turn counts; a purely sideways one acts on nothing and clears the sum.
    const int turned = angleDelta.y();
    if (turned != 0) {
        const WheelTurn turn = turned > 0 ? WheelTurn::Up : WheelTurn::Down;
        for (const Binding& binding : m_bindings) {
            const auto* wheel = std::get_if<WheelBinding>(&binding.input);
            const Offer* offer = offerOf(binding.action);
            if (!wheel || wheel->turn != turn || !offer || !canDo(*offer))
                continue;
            if (wheel->byNotch) {
                // Finer steps add up to a notch, and the notch acts.
                m_wheelRest += std::abs(turned);
                if (m_wheelRest < WheelBinding::kNotch)
                    return true;
            }
            m_wheelRest = 0;
            ActionInput input;
            input.kind = ActionInput::Kind::Wheel;
            input.wheelAngle = angleDelta;
            run(*offer, input);
            return true;
        }
    }
    // Turned where nothing acts, the wheel adds up nothing.
    m_wheelRest = 0;
    return false;
}

} // namespace lumieno
