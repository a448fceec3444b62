#pragma once

#include <QByteArray>
#include <vector>

namespace lumieno {

// A RIFF WAVE file of mono 16-bit PCM from samples in -1..1 (clipped): what the
// game's sound effects are, for the tools and tests that make them.
QByteArray wavFile(const std::vector<double>& samples, int sampleRate);

} // namespace lumieno
