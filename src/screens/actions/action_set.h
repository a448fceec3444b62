#pragma once

#include "action_binding.h"
#include "platform/host/listeners.h"

#include <QPoint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;
class QWidget;

namespace lumieno {

// What set an action off: code (a menu, a game controller), a key, a click
// or the wheel; a held action is also let go.
struct ActionInput
{
    enum class Kind
    {
        Code,
        Key,
        Click,
        Wheel,
    };
    Kind kind = Kind::Code;
    bool release = false;
    // A key: Qt's key, or the key code the key preview handed on (13, 32).
    int key = 0;
    // The wheel: how far it turned (120 a notch, up positive).
    QPoint wheelAngle;
};

// The actions one window offers, with what each does there and whether it
// can now, and the window's bindings, which it matches input against. A
// window hands it the input it sees (where the input router puts it, or in
// its own key handler), and anything else may trigger an action by name with
// the very effect of its keys.
//
// Input bound to an action that cannot act now goes on, as if unbound: Enter
// at a waiting page is no "finish the page" and reaches the key preview,
// Escape out of full screen reaches the dialog under it. Bound to one that
// can, it is taken, even by a held key that does nothing more (KeyRepeat).
class ActionSet
{
public:
    using Run = std::function<void(const ActionInput& input)>;
    using Enabled = std::function<bool()>;

    // The set of a window (or, without one, of every window: the program's).
    explicit ActionSet(ActionScope scope, const QWidget* window = nullptr);
    ~ActionSet();
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    // The window offers the action: run does it; enabled, when given, says
    // whether it can now.
    void offer(ReaderAction action, Run run, Enabled enabled = {});
    bool offers(ReaderAction action) const;
    bool isEnabled(ReaderAction action) const;
    // An action that turns something on and off (automatic advance, full
    // screen) says which it is now, for a menu to show; nullopt for the others.
    void setState(ReaderAction action, std::function<bool()> isOn);
    std::optional<bool> stateOf(ReaderAction action) const;
    // While a set covers its window (the reader's menu over it), whatever
    // knows only the window reaches none of the window's other sets through
    // actionSetFor: nothing under the menu moves. The program's set stays
    // within reach.
    void setCovering(bool covering) { m_covering = covering; }
    std::vector<ReaderAction> offered() const;
    // What sets the action off here by default.
    std::vector<BindingInput> bindingsOf(ReaderAction action) const;

    // Does the action as its keys would: false when it is not offered here
    // or cannot act now. A held action (skip-read-held) is held until
    // release().
    bool trigger(ReaderAction action, const ActionInput& input = {});
    void release(ReaderAction action, const ActionInput& input = {});

    // Input as the window sees it; true when it is taken.
    bool takeKey(const QKeyEvent& key); // a press or a release
    bool takePreviewKey(int& keyCode);  // sets it to 0 when taken
    bool takeFocusKey(bool forward);
    bool takeClick(ClickRegion region, Qt::MouseButton button = Qt::LeftButton);
    bool takeWheel(QPoint angleDelta);
    // What the wheel had turned toward a notch is forgotten.
    void forgetWheel() { m_wheelRest = 0; }

    // Told of every action done here, once it has run, whatever set it off.
    [[nodiscard]] Listening listen(std::function<void(ReaderAction, const ActionInput&)> listener)
    {
        return m_listeners.listen(std::move(listener));
    }

private:
    struct Offer
    {
        ReaderAction action;
        Run run;
        Enabled enabled;
    };
    const Offer* offerOf(ReaderAction action) const;
    bool canDo(const Offer& offer) const;
    void run(const Offer& offer, const ActionInput& input);
    bool takeKeyPress(const QKeyEvent& key);
    void takeKeyRelease(const QKeyEvent& key);

    friend ActionSet* actionSetFor(const QWidget& window, ReaderAction action);
    friend ActionSet* actionSetOffering(const QWidget& window, ReaderAction action);
    friend bool hasActionSet(const QWidget& window, ActionScope scope);

    ActionScope m_scope;
    const QWidget* m_window;
    std::span<const Binding> m_bindings;
    std::vector<Offer> m_offers;
    std::vector<std::pair<ReaderAction, std::function<bool()>>> m_states;
    bool m_covering = false;
    int m_wheelRest = 0; // turned toward a notch so far
    Listeners<ReaderAction, const ActionInput&> m_listeners;
};

// The set that does the action in the window now, the one its keys would
// reach there: the backlog's before the game window's, a window's own
// before the program's; nullptr when none can. What a menu or a game
// controller that knows only the window in front asks:
//     if (ActionSet* actions = actionSetFor(*window, ReaderAction::Close))
//         actions->trigger(ReaderAction::Close);
ActionSet* actionSetFor(const QWidget& window, ReaderAction action);
// The set that offers the action in the window, whether it can act now or
// not and whatever covers it, in the same order (one that can act first):
// what the reader's menu shows, greyed or not, and where what set off a held
// action lets go of it; nullptr when none offers it.
ActionSet* actionSetOffering(const QWidget& window, ReaderAction action);
// Whether the window has a set of that scope (the game window one of the
// reader's).
bool hasActionSet(const QWidget& window, ActionScope scope);

} // namespace lumieno
