#pragma once

#include "platform/host/result.h"
#include "sound_clip.h"

#include <QString>

namespace lumieno {

// Reads a sound file as the player reads it and decodes it as the sound
// module does, for whatever must know a clip without playing it: the
// checker. A missing file is Failure::Reason::Missing.
Result<SoundClip> loadSound(const QString& path);

} // namespace lumieno
