#pragma once

#include "controller_sink.h"
#include "controller_source.h"
#include "platform/host/callback_guard.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace lumieno {

class Host;
class Timer;

// The host's controller source: it takes what the controller drivers read
// (the SDL module on the real host, a test on the simulated one) and tells
// the game of presses, repeats and releases on the host's own clock.
//
// Repeating: the input pressed last repeats as a held key does, kRepeatDelayMs
// after it went down and then every kRepeatIntervalMs until it comes up or
// another input goes down. The pace is a keyboard's as desktops set it by
// default (Windows: half a second, then about 30 a second; GNOME: 500 ms,
// then every 30 ms), so that a reader holding the d-pad or A meets about the
// pace of the arrow keys or Enter.
//
// The game hears each event on the event loop's turn after it happened
// (posted, in order), never from inside a read of the pads or a repeat: a
// press that opens a modal window, with its own event loop, leaves the
// reads and the repeats free to go on in that loop, for the window.
//
// The left stick is read as four inputs, one a direction: a direction goes
// down once the stick leans past kStickPressed along its axis and comes up
// once it is back within kStickReleased (the gap between them keeps a stick
// resting near the edge from chattering); the triggers likewise.
class ControllerInput : public ControllerSource, public ControllerSink
{
public:
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 33;
    // Of the axis' 32767: half leaned to press, a quarter to let go (the
    // quarter is about XInput's own dead zone of the thumb sticks, 7849).
    static constexpr int kStickPressed = 16384;
    static constexpr int kStickReleased = 8192;

    explicit ControllerInput(Host& host);
    ~ControllerInput() override;

    QStringList connected() const override;

    void controllerConnected(int id, const QString& name) override;
    void controllerDisconnected(int id) override;
    void buttonChanged(int id, const QString& button, bool down) override;
    void axisMoved(int id, const QString& axis, int value) override;

private:
    using Held = std::pair<int, QString>;

    void press(int id, const QString& input);
    void release(int id, const QString& input);
    // An input read from half an axis: down past kStickPressed, up within
    // kStickReleased, as it was in between.
    void halfAxis(int id, const QString& input, int lean);
    void repeat();
    // Tells the game on the next turn.
    void post(ControllerEvent event);

    Host& m_host;
    std::unique_ptr<Timer> m_repeat;
    std::optional<Held> m_repeating;
    std::set<Held> m_held;
    // In the order they came: the number a driver gives grows.
    std::map<int, QString> m_connected;
    CallbackGuard m_guard;
};

} // namespace lumieno
