#pragma once

#include "platform/host/result.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

struct _SDL_GameController;

namespace lumieno {

class ControllerSink;
class Host;
class Timer;

// The game controllers through SDL's game-controller API: SDL's database of
// mappings names every known pad's buttons in the standard way, and pads
// plugged in or out while the program runs are found. SDL runs here without
// a window of its own (its controller subsystem only, no video), so it reads
// the pads whichever window has the focus; its signal handlers stay off, so
// that ending the program keeps working as it did.
//
// Nothing waits on the devices: a timer of the host reads what SDL has
// gathered, every kActivePollMs while a controller is plugged in and every
// kIdlePollMs otherwise (to find a pad plugged in). 8 ms is the report
// interval of a USB pad at its usual 125 Hz, so a press waits at most about
// one report for the program to see it, within a frame of 60 Hz; idle, four
// reads a second cost next to nothing.
//
// One at a time: SDL's state is the process' own.
class SdlControllers
{
public:
    static constexpr int kActivePollMs = 8;
    static constexpr int kIdlePollMs = 250;

    // Starts SDL's controller subsystem; started() says whether it could.
    SdlControllers(Host& host, ControllerSink& sink);
    ~SdlControllers();
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    bool started() const { return m_started; }

    // A mapping line in SDL's format, checked already (checkedMappingLine).
    Status addMapping(const QString& line);

    // Reads what SDL has gathered now and reports it (the timer does this).
    void poll();
    // Called at the start of every read, before SDL looks at the devices:
    // what drives a virtual pad sets its next state there.
    void setBeforePoll(std::function<void()> task) { m_beforePoll = std::move(task); }

    // How often it reads now.
    int pollInterval() const;

private:
    // Opens every joystick SDL knows as a controller that is not open yet.
    void openControllers();
    void close(int instance);
    void pace();

    ControllerSink& m_sink;
    bool m_started = false;
    std::unique_ptr<Timer> m_poll;
    std::map<int, _SDL_GameController*> m_open;
    std::function<void()> m_beforePoll;
};

} // namespace lumieno
