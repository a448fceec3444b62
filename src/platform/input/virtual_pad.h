#pragma once

#include <QString>

struct _SDL_Joystick;

namespace lumieno {

// A game controller that exists only inside SDL (its virtual joystick, a
// standard controller with every button and axis), for trying the program
// with a controller where none is plugged in: plugged in and out, its inputs
// pressed, as from a real pad. SDL's controller subsystem must be running
// (SdlControllers); what is set here reaches the program at SDL's next read.
class VirtualPad
{
public:
    static inline const char* const kName = "lumieno virtual pad";

    VirtualPad() = default;
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plug();
    void unplug();
    bool isPlugged() const { return m_joystick != nullptr; }

    // An input of controller_inputs.h down or up: a button, a trigger
    // (pulled all the way or let go) or a direction of the left stick
    // (leaned all the way or let go). False for no such input, or no pad.
    bool set(const QString& input, bool down);
    // An axis ("leftx", "lefty", "rightx", "righty", "lefttrigger",
    // "righttrigger") at a value of -32768 to 32767 (for a trigger, -32768
    // is let go and 32767 pulled all the way).
    bool setAxis(const QString& axis, int value);

private:
    int m_index = -1;
    _SDL_Joystick* m_joystick = nullptr;
};

} // namespace lumieno
