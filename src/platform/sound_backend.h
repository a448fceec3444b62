#pragma once

#include "host.h"

namespace lumieno {

// Plays WAV files through Qt Multimedia. It lives in a module of its own,
// loaded the first time a sound plays, so that starting the program does not
// pay for the audio libraries.
class SoundBackend
{
public:
    virtual ~SoundBackend() = default;
    virtual void play(const QString& path, SoundMode mode) = 0;
};

} // namespace lumieno

// The module's one entry point.
extern "C" lumieno::SoundBackend* lumieno_create_sound_backend();
using LumienoCreateSoundBackend = lumieno::SoundBackend* (*)();
