#pragma once

#include "sound_clip.h"
#include "sound_voice.h"

namespace lumieno {

// Where decoded clips are heard: the audio device, or in a test whatever
// takes the samples in its place. It owns the voices it starts and lets each
// go once it no longer sounds, never inside start() or SoundVoice::stop();
// those that are left go with it.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // Starts the clip at the gain (SoundVoice::setVolume) and returns at once,
    // without running the event loop: the voice that sounds it, or nullptr
    // when nothing can sound (no audio device).
    virtual SoundVoice* start(const SoundClip& clip, double gain) = 0;
};

} // namespace lumieno
