#pragma once

#include "platform/host/listeners.h"
#include "reader_action.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace lumieno {

class ControllerMapping;
class Host;
struct ControllerEvent;

// The game controllers' buttons as the reader's actions, in the window in
// front: the innermost modal window open (a message box, a dialog, the game
// window), else the window under them all (the title screen). The mapping
// names what an input asks there (ControllerMapping: while reading in the
// game window, or in a window of controls), and the set that does it there
// now does it (actionSetFor), with the very effect of its keys; no key is
// ever made up.
//
// What each of the mapping's names does, and when it repeats, is the table
// in controller_actions.cpp. A name may stand for several actions, tried in
// order, the first that can act doing it: "next-page" finishes a page being
// typed, moves on a waiting one, or presses the focused control of what
// stands over the page (a menu); "focus-up" scrolls an open backlog (or
// steps a focused scroll bar), moves the focus up a grid (the board of
// kana), or to the control before.
//
// An input held down repeats as a key does (ControllerInput) and acts again
// at each repeat only where its key would: moving on from page to page,
// going back page after page, moving the focus, scrolling. The skipping actions ("skip-read",
// "skip-all") skip while the input is held and stop at its release, which
// goes to the window it was pressed in whatever is in front by then. A
// window that guards itself (PressGuard) holds back a press that answers it
// too soon, and the repeats of an input held from before it. A controller
// plugged in or taken away changes nothing by itself.
class ControllerActions
{
public:
    // Hears the host's controllers while it lives. base is the window in
    // front when no modal window is open; the mapping may change meanwhile
    // (the reader's settings read once the title is up).
    ControllerActions(Host& host, QWidget& base, const ControllerMapping& mapping);
    ~ControllerActions();
    ControllerActions(const ControllerActions&) = delete;
    ControllerActions& operator=(const ControllerActions&) = delete;

    QWidget* windowInFront() const;

    // Told of every action an input did, once done (a held one at its press).
    [[nodiscard]] Listening listen(std::function<void(const QString& input, ReaderAction)> listener)
    {
        return m_listeners.listen(std::move(listener));
    }

private:
    struct Held
    {
        QString input;
        QPointer<QWidget> window;
        ReaderAction action;
    };

    void heard(const ControllerEvent& event);
    void pressed(const QString& input, bool repeat);
    void released(const QString& input);

    Host& m_host;
    QPointer<QWidget> m_base;
    const ControllerMapping& m_mapping;
    std::vector<Held> m_held;
    Listeners<QString, ReaderAction> m_listeners;
};

} // namespace lumieno
