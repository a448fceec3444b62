#pragma once

#include <QString>

namespace lumieno {

// What a controller driver reports, as it reads it from the devices: every
// call names the controller by a number the driver gives it, unique while it
// is plugged in. Buttons and axes go by SDL's names ("a", "dpup", "leftx",
// "lefttrigger"); axes range over -32768 to 32767 (triggers 0 to 32767).
//
// Driver modules call it through its table of virtual functions only, so
// that they need none of the program's own symbols.
class ControllerSink
{
public:
    virtual ~ControllerSink() = default;

    virtual void controllerConnected(int id, const QString& name) = 0;
    virtual void controllerDisconnected(int id) = 0;
    virtual void buttonChanged(int id, const QString& button, bool down) = 0;
    virtual void axisMoved(int id, const QString& axis, int value) = 0;
};

} // namespace lumieno
