#pragma once

#include "result.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace lumieno {

class Timer;
class Window;

enum class SoundMode
{
    Wait,  // play to the end before returning
    Async, // start and return at once
};

// Everything the game takes from its host: the one clock, timers, the event
// loop, modal windows and sound. The Qt host runs on real time; the simulated
// host lets tests run on a clock of their own.
class Host
{
public:
    virtual ~Host() = default;

    // Game time in milliseconds since the host was made.
    virtual qint64 now() const = 0;
    // Blocks the thread: no event is handled meanwhile.
    virtual void sleep(int ms) = 0;
    // Runs queued paint, input and timer events once, then returns.
    virtual void processPendingEvents() = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Shows the window modally and returns once it has been unloaded.
    virtual void runModal(Window& window) = 0;
    // Plays a WAV clip. A missing file plays nothing and is no failure; one
    // that is no regular file, is damaged, too large or of a format the game
    // cannot play is refused, and the failure says why (naming the path).
    virtual Status playSound(const QString& path, SoundMode mode) = 0;
    // The folder that holds the game's dat/, img/ and snd/, no trailing separator.
    virtual QString programFolder() const = 0;
};

} // namespace lumieno
