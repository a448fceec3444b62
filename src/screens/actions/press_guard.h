#pragma once

#include "platform/host/input_router.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <memory>

class QEvent;

namespace lumieno {

class Window;

// A window that comes up while the reader is pressing on (one the story
// opens: the name dialog, the settings after the prologue, an error box; or
// the question whether to go on, as the game window opens) takes no press
// meant for what it came up over: no Enter, Space or click that comes
// sooner than kGuardMs after it first showed, and no key held down from
// before it (one that repeats by itself without having been pressed there).
// A deliberate press after that works as it always did. A game
// controller's buttons are held back alike: one that answers the window (A,
// as Enter) sooner than kGuardMs, and the repeats of one held from before.
//
// 0.4 s: a reader who presses on presses three to five times a second, so
// a second press comes up to about 0.35 s after the one that brought the
// window; answering a window takes seeing it and reading it, well over
// 0.4 s even for the quickest (a mere reaction to a light is 0.2 to 0.25 s).
class PressGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr int kGuardMs = 400;

    // Guards the window from its first showing on, for as long as it lives.
    explicit PressGuard(Window& window);
    ~PressGuard() override;

    // Whether the guard holds the event back, at the time now.
    bool holdsBack(const QEvent& event, qint64 now);
    // Whether it holds back a press of a controller's input (named as in
    // controller_inputs.h), or its repeat, at the time now; answers: what the
    // input does there answers the window, as Enter, Space or a click do.
    bool holdsBackButton(const QString& input, bool repeat, bool answers, qint64 now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEarly(qint64 now) const;

    Window& m_window;
    qint64 m_shownAt = -1;
    // Keys pressed in the window: their repeats are the reader's own.
    QSet<int> m_pressedHere;
    QSet<QString> m_buttonsPressedHere;
    // A mouse button pressed early: its release and double click go with it.
    Qt::MouseButtons m_heldBack;
    std::unique_ptr<InputRouter::Hook> m_hook;
};

} // namespace lumieno
