#pragma once

#include <QByteArray>

namespace lumieno {

// A decoded sound, ready for the audio output: interleaved samples in the
// machine's byte order, 16-bit integers, or 32-bit floats for the sources
// whose samples are wider than 16 bits.
struct SoundClip
{
    enum class Sample
    {
        Int16,
        Float32,
    };

    Sample sample = Sample::Int16;
    int channels = 0;
    int sampleRate = 0;
    QByteArray samples;
    int durationMs = 0;

    int bytesPerSample() const { return sample == Sample::Int16 ? 2 : 4; }
    qint64 frames() const { return samples.size() / (qint64(channels) * bytesPerSample()); }
};

} // namespace lumieno
