#pragma once

#include "callback_guard.h"
#include "result.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace lumieno {

class ControllerSource;
class Timer;
class Voice;
class Window;

// Whether the game waits for a sound to end before it reads on. The host plays
// both the same way, at once; the waiting is the game's.
enum class SoundMode
{
    Wait,
    Async,
};

// Everything the game takes from its host: the one clock, timers, the event
// loop, modal windows, sound, the game controllers and the voice that reads
// pages aloud. The Qt host runs on real time; the simulated host lets tests
// run on a clock of their own. Nothing here blocks: what takes time is a timer
// or a window the game waits on.
class Host
{
public:
    virtual ~Host() = default;

    // Game time in milliseconds since the host was made.
    virtual qint64 now() const = 0;
    // Game timers, precise to the millisecond.
    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Runs the task on the event loop's next turn, after the events pending
    // now (in the order posted).
    virtual void post(std::function<void()> task) = 0;
    // The same, unless the guard is gone by then or has dropped it: how game
    // code posts, so that an owner may go with tasks still posted.
    void post(const CallbackGuard& owner, std::function<void()> task)
    {
        post(guarded(owner, std::move(task)));
    }
    // Shows the window modally and returns once it has been unloaded.
    virtual void runModal(Window& window) = 0;
    // Shows the window modally and returns at once; closed runs once the
    // window has been unloaded.
    virtual void openModal(Window& window, std::function<void()> closed) = 0;
    // The innermost modal window open now (the last shown of those not yet
    // unloaded), or nullptr: the window in front, which the reader's input
    // from elsewhere than the keyboard and the mouse (a game controller)
    // goes to.
    virtual Window* topModal() const = 0;
    // Starts a WAV clip and gives its length in milliseconds. A missing file
    // plays nothing, lasts 0 ms and is no failure; one that is no regular
    // file, is damaged, too large or of a format the game cannot play is
    // refused, and the failure says why (naming the path).
    virtual Result<int> playSound(const QString& path, SoundMode mode) = 0;
    // How loud the sounds are, those sounding now included, from now on: an
    // amplitude factor from 0 (silent, though sounds still play their
    // length) to 1 (as the file is, until it is set).
    virtual void setSoundVolume(double gain) = 0;
    // The voice that reads pages aloud, made the first time it is asked for
    // (on the desktop, the speech module is loaded then) with the game's own
    // readings, and kept for the run.
    virtual Voice& voice() = 0;
    // The folder that holds the game's dat/, img/ and snd/, no trailing separator.
    virtual QString programFolder() const = 0;
    // The game controllers plugged in, as one source of presses; silent
    // until the host reads them (QtHost::startControllers) and while none is
    // plugged in.
    virtual ControllerSource& controllers() = 0;
};

} // namespace lumieno
