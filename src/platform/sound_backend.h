#pragma once

#include "host.h"
#include "wav_info.h"

namespace lumieno {

// Plays WAV clips through Qt Multimedia. It lives in a module of its own,
// loaded the first time a sound plays, so that starting the program does not
// pay for the audio libraries. The clip has been read and checked already;
// play starts it and returns at once.
class SoundBackend
{
public:
    virtual ~SoundBackend() = default;
    virtual void play(const WavClip& clip) = 0;
};

} // namespace lumieno

// The module's one entry point.
extern "C" lumieno::SoundBackend* lumieno_create_sound_backend();
using LumienoCreateSoundBackend = lumieno::SoundBackend* (*)();
