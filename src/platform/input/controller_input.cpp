/*
 * Turns raw pad reports into a single stream of game events. Buttons and axes both end in press()
 * and release(), which share the set of held inputs, so a report that changes nothing there yields
 * no event. One timer serves the repeats of all pads, and reports for an id that is not connected
 * are dropped.
 */
#include "controller_input.h"

#include "controller_inputs.h"
#include "platform/host/host.h"
#include "platform/host/timer.h"

namespace lumieno {

namespace ci = controller_input;

ControllerInput::ControllerInput(Host& host) : m_host(host) {}

ControllerInput::~ControllerInput() = default;

QStringList ControllerInput::connected() const
{
    QStringList names;
    for (const auto& [id, name] : m_connected)
        names << name;
    return names;
}

void ControllerInput::controllerConnected(int id, const QString& name)
{
    if (m_connected.contains(id))
        return;
    m_connected.emplace(id, name);
    post({ControllerEvent::Kind::Connected, QString(), name});
}

void ControllerInput::controllerDisconnected(int id)
{
    const auto found = m_connected.find(id);
    if (found == m_connected.end())
        return;
    // What it held comes up, so that nothing it pressed (skipping held with
    // X, say) goes on without it.
    for (auto held = m_held.lower_bound({id, QString()}); held != m_held.end() && held->first == id;
         held = m_held.lower_bound({id, QString()}))
        release(id, QString(held->second));
    // Copied before the erase destroys the entry, because the event still needs it.
    const QString name = found->second;
    m_connected.erase(found);
    post({ControllerEvent::Kind::Disconnected, QString(), name});
}

void ControllerInput::buttonChanged(int id, const QString& button, bool down)
{
    if (!m_connected.contains(id) || !ci::isInput(button))
        return;
    if (down)
        press(id, button);
    else
        release(id, button);
}

void ControllerInput::axisMoved(int id, const QString& axis, int value)
{
    if (!m_connected.contains(id))
        return;
    if (axis == ci::kLeftX) {
        // At -20000 the left half sees 20000 and goes down, while the right half sees -20000 and
        // comes up if it was held.
        halfAxis(id, ci::kStickLeft, -value);
        halfAxis(id, ci::kStickRight, value);
    } else if (axis == ci::kLeftY) {
        halfAxis(id, ci::kStickUp, -value);
        halfAxis(id, ci::kStickDown, value);
    } else if (axis == ci::kLeftTrigger || axis == ci::kRightTrigger) {
        halfAxis(id, axis, value);
    }
}

void ControllerInput::halfAxis(int id, const QString& input, int lean)
{
    // A lean of 12000 lies between the thresholds and keeps whichever state the input had.
    const bool down = m_held.contains({id, input});
    if (!down && lean >= kStickPressed)
        press(id, input);
    else if (down && lean <= kStickReleased)
        release(id, input);
}

void ControllerInput::press(int id, const QString& input)
{
    if (!m_held.insert({id, input}).second)
        return;
    // Made at the first press, before m_repeating is set, so release() and repeat() can use the
    // timer unchecked once that holds a value.
    if (!m_repeat) {
        m_repeat = m_host.createTimer();
        m_repeat->setHandler([this] { repeat(); });
    }
    m_repeating = Held{id, input};
    // Enabling a running timer changes nothing, so it is stopped first and the new input waits the
    // full delay.
    m_repeat->setEnabled(false);
    m_repeat->setInterval(kRepeatDelayMs);
    m_repeat->setEnabled(true);
    post({ControllerEvent::Kind::Pressed, input, QString()});
}

void ControllerInput::release(int id, const QString& input)
{
    if (m_held.erase({id, input}) == 0)
        return;
    // Letting go of an older input leaves the newest one repeating; letting go of the newest does
    // not hand the repeat back to one still held.
    if (m_repeating == Held{id, input}) {
        m_repeating.reset();
        m_repeat->setEnabled(false);
    }
    post({ControllerEvent::Kind::Released, input, QString()});
}

void ControllerInput::repeat()
{
    if (!m_repeating)
        return;
    // Only the first firing changes the pace: repeats come about 500, 533 and 566 ms after the
    // press.
    if (m_repeat->interval() != kRepeatIntervalMs)
        m_repeat->setInterval(kRepeatIntervalMs);
    post({ControllerEvent::Kind::Repeated, m_repeating->second, QString()});
}

void ControllerInput::post(ControllerEvent event)
{
    m_host.post(m_guard, [this, event = std::move(event)] { tell(event); });
}

} // namespace lumieno
