#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>

namespace lumieno {

// Decodes and plays WAV files. It lives in a module of its own with the
// decoder and the audio libraries, loaded the first time a sound plays, so
// that starting the program pays for neither.
class SoundBackend
{
public:
    virtual ~SoundBackend() = default;
    // Decodes the bytes of the file at path (read by the program itself,
    // within its limits) and starts them; returns at once with the clip's
    // length in milliseconds, or why it cannot play (naming the path).
    virtual Result<int> play(const QByteArray& file, const QString& path) = 0;
    // The gain of every sound from now on, those sounding included: an
    // amplitude factor from 0 (silent) to 1 (as the file is).
    virtual void setVolume(double gain) = 0;
};

} // namespace lumieno

// The module's one entry point.
extern "C" lumieno::SoundBackend* lumieno_create_sound_backend();
using LumienoCreateSoundBackend = lumieno::SoundBackend* (*)();
