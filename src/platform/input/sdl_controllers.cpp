/*
 * Reads game controllers through SDL at a timer's pace and reports what they do to a sink. Each
 * tick runs the hook, empties SDL's event queue and then picks the pace for the next tick. m_open,
 * keyed by SDL's instance ids, is the record it all rests on: a pad is announced when it enters
 * and when it leaves, and button and axis events of pads not in it are dropped. If SDL does not
 * start, there is no timer and polling does nothing.
 */
#include "sdl_controllers.h"

#include "controller_sink.h"
#include "platform/host/host.h"
#include "platform/host/timer.h"

#include <SDL.h>

namespace lumieno {

SdlControllers::SdlControllers(Host& host, ControllerSink& sink) : m_sink(sink)
{
    // SDL would otherwise catch SIGINT and SIGTERM and wait for the program
    // to read them as its events: the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The pads are read whichever window (none of them SDL's) has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Comes after the hints, which SDL looks at while it starts.
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_started)
        return;
    m_poll = host.createTimer();
    m_poll->setHandler([this] { poll(); });
    // Pads already plugged in are not opened here: SDL queues an event for each, and the first
    // poll, 250 ms later, finds them.
    m_poll->setInterval(kIdlePollMs);
    m_poll->setEnabled(true);
}

SdlControllers::~SdlControllers()
{
    if (!m_started)
        return;
    // Controllers are closed while SDL still runs. The sink is not told of these as
    // disconnections.
    for (const auto& [instance, controller] : m_open)
        SDL_GameControllerClose(controller);
    m_open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_Quit();
}

Status SdlControllers::addMapping(const QString& line)
{
    // Without SDL a mapping has no use, which is not counted as a failure.
    if (!m_started)
        return {};
    // SDL answers 1 for a new mapping and 0 for one it replaced; only -1 is an error.
    if (SDL_GameControllerAddMapping(line.toUtf8().constData()) < 0)
        return failure(
            Failure::Reason::Invalid,
            QStringLiteral("SDL が受け付けません: %1").arg(QString::fromUtf8(SDL_GetError())));
    // A pad plugged in before its mapping came is a controller now.
    openControllers();
    // If that opened the first pad, reading speeds up now rather than after the next idle poll.
    pace();
    return {};
}

int SdlControllers::pollInterval() const
{
    return m_poll ? m_poll->interval() : 0;
}

void SdlControllers::openControllers()
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // An index is only a place in SDL's present list and shifts as devices come and go; the
        // instance id stays with the device, so that is the key. The check against m_open lets
        // this run for every added event without opening or announcing a pad twice.
        const int instance = SDL_JoystickGetDeviceInstanceID(index);
        if (instance < 0 || m_open.contains(instance) || !SDL_IsGameController(index))
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller)
            continue;
        m_open.emplace(instance, controller);
        const char* name = SDL_GameControllerName(controller);
        m_sink.controllerConnected(instance, name ? QString::fromUtf8(name) : QString());
    }
}

// SDL sends both a joystick and a controller removal for one pad: the first closes it, the second
// finds nothing, and the sink hears of it once.
void SdlControllers::close(int instance)
{
    const auto found = m_open.find(instance);
    if (found == m_open.end())
        return;
    SDL_GameControllerClose(found->second);
    m_open.erase(found);
    m_sink.controllerDisconnected(instance);
}

void SdlControllers::poll()
{
    if (!m_started)
        return;
    // SDL_PollEvent() updates the devices, so what the hook sets on a virtual pad is read in this
    // same poll.
    if (m_beforePoll)
        m_beforePoll();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            openControllers();
            break;
        case SDL_JOYDEVICEREMOVED:
            close(event.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (m_open.contains(event.cbutton.which)) {
                const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(event.cbutton.button));
                // SDL gives null for a number it has no name for; such an event is skipped.
                if (name)
                    m_sink.buttonChanged(event.cbutton.which, QString::fromLatin1(name),
                                         event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (m_open.contains(event.caxis.which)) {
                const char* name = SDL_GameControllerGetStringForAxis(
                    static_cast<SDL_GameControllerAxis>(event.caxis.axis));
                if (name)
                    m_sink.axisMoved(event.caxis.which, QString::fromLatin1(name),
                                     event.caxis.value);
            }
            break;
        default:
            break;
        }
    }
    // Pads may have come or gone in the loop: the first one in brings 8 ms, the last one out 250
    // ms.
    pace();
}

void SdlControllers::pace()
{
    const int wanted = m_open.empty() ? kIdlePollMs : kActivePollMs;
    // Setting the interval starts the countdown afresh: only on a change.
    if (m_poll && m_poll->interval() != wanted)
        m_poll->setInterval(wanted);
}

} // namespace lumieno
