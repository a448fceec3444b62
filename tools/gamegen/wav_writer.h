#pragma once

#include <QString>
#include <vector>

namespace gamegen {

// Writes mono 16-bit PCM samples (-1..1, clipped) as a RIFF WAVE file.
void writeWav(const QString& path, const std::vector<double>& samples, int sampleRate);

} // namespace gamegen
