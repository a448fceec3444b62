/*
 * Puts a game controller into SDL whose buttons and axes are set by calls instead of by a device.
 * Plugging in attaches a virtual joystick and opens it, and values written to it reach the program
 * through SDL's usual events. m_joystick tells the state: while it is null, setting anything
 * returns false and unplugging does nothing. SDL must run from plug() until unplug(), which the
 * destructor also calls.
 */
#include "virtual_pad.h"

#include "controller_inputs.h"

#include <SDL.h>

#include <algorithm>

namespace lumieno {

namespace ci = controller_input;

VirtualPad::~VirtualPad()
{
    unplug();
}

bool VirtualPad::plug()
{
    if (m_joystick)
        return true;
    SDL_VirtualJoystickDesc desc;
    // Clears the callbacks and other fields not set below.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = kName;
    m_index = SDL_JoystickAttachVirtualEx(&desc);
    if (m_index < 0)
        return false;
    // Values can only be set through an open handle. If opening fails, the joystick is detached
    // again, or SDL would go on listing a pad nobody drives.
    m_joystick = SDL_JoystickOpen(m_index);
    if (!m_joystick) {
        SDL_JoystickDetachVirtual(m_index);
        m_index = -1;
        return false;
    }
    return true;
}

void VirtualPad::unplug()
{
    if (!m_joystick)
        return;
    // The index of the attached joystick may have moved as others came and went.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(m_joystick);
    // The instance id is read before this, as the handle is no longer valid afterwards.
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    m_index = -1;
}

// Returns false when unplugged or when SDL does not know the name. The value is clamped before the
// cast to 16 bits, so 40000 becomes 32767 instead of wrapping to a negative number.
bool VirtualPad::setAxis(const QString& axis, int value)
{
    const SDL_GameControllerAxis which =
        SDL_GameControllerGetAxisFromString(axis.toLatin1().constData());
    if (!m_joystick || which == SDL_CONTROLLER_AXIS_INVALID)
        return false;
    // The virtual controller's axes and buttons are SDL's own, in SDL's order.
    return SDL_JoystickSetVirtualAxis(m_joystick, which,
                                      static_cast<Sint16>(std::clamp(value, -32768, 32767))) == 0;
}

bool VirtualPad::set(const QString& input, bool down)
{
    if (!m_joystick || !ci::isInput(input))
        return false;
    // A trigger at rest is at the lowest raw value, not at 0 as a stick is: SDL maps the whole raw
    // range to 0 to 32767, so a raw 0 would read as half pulled.
    if (input == ci::kLeftTrigger || input == ci::kRightTrigger)
        return setAxis(input, down ? 32767 : -32768);
    // "-lefty" going down sets "lefty" to -32768; coming up, either direction puts the axis back
    // to the centre.
    if (input.startsWith(u'-') || input.startsWith(u'+'))
        return setAxis(input.mid(1), down ? (input.startsWith(u'-') ? -32768 : 32767) : 0);
    const SDL_GameControllerButton button =
        SDL_GameControllerGetButtonFromString(input.toLatin1().constData());
    if (button == SDL_CONTROLLER_BUTTON_INVALID)
        return false;
    return SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0) == 0;
}

} // namespace lumieno
