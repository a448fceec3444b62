#pragma once

#include "sound_clip.h"

class QObject;

namespace lumieno {

// Where decoded clips are heard: the audio device, or in a test whatever
// takes the samples in its place.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // Starts the clip and returns at once. The voice it gives sounds until it
    // deletes itself at the clip's end, or is deleted to stop it; nullptr
    // when nothing can sound (no audio device).
    virtual QObject* start(const SoundClip& clip) = 0;
};

} // namespace lumieno
