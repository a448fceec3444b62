#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

namespace lumieno {

// The sample layout of a WAV clip the game can play: integer PCM of 8, 16, 24
// or 32 bits, or 32-bit floating point, one to eight channels.
struct WavFormat
{
    enum class Sample
    {
        UInt8,
        Int16,
        Int24,
        Int32,
        Float32,
    };

    Sample sample = Sample::Int16;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0; // bytes a frame: all channels of one sample
};

// What the header of a WAV file says, once every field agrees with the others
// and with the file: the byte rate is the sample rate times the frame size,
// the frame size the channels times the sample size, and the data chunk lies
// within the file.
struct WavInfo
{
    WavFormat format;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
    int durationMs = 0;
};

// A clip whose data is larger than this is refused, so that no sound takes
// more memory than this: 16 MiB, 95 seconds of CD-quality stereo.
constexpr qint64 kMaxWavDataBytes = qint64(16) << 20;

// Reads and checks the header; the data is not read. A file that is not a
// regular file, is missing, is damaged or holds a format the game cannot play
// is a failure naming the path (in Japanese), with the detail in English.
Result<WavInfo> readWavInfo(const QString& path);

// A clip ready to play: its format and its sample data, at most
// kMaxWavDataBytes.
struct WavClip
{
    WavInfo info;
    QByteArray data;
};

Result<WavClip> loadWavClip(const QString& path);

} // namespace lumieno
