#pragma once

#include <QObject>

namespace lumieno {

// One clip sounding on an output. Whoever plays it may stop it but never
// deletes it: the output lets it go later, outside any call of the game's,
// since Qt's audio sink runs the event loop as it goes.
class SoundVoice : public QObject
{
public:
    // Whether it still sounds: neither at the clip's end nor stopped.
    virtual bool sounding() const = 0;
    // Silences it at once, if it still sounds, and returns without running
    // the event loop.
    virtual void stop() = 0;
    // How loud it goes on from now: an amplitude factor from 0 (silent) to 1
    // (as the file is).
    virtual void setVolume(double gain) = 0;
};

} // namespace lumieno
