#pragma once

#include <QString>

namespace lumieno {

// What the header of a WAV file says: whether it is a clip that can be played
// and how long it lasts.
struct WavInfo
{
    bool valid = false;
    int durationMs = 0;
};

WavInfo readWavInfo(const QString& path);

} // namespace lumieno
