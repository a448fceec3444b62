/*
 * Builds a mono 16-bit PCM WAV in memory, a 44-byte header and then the samples, little-endian on
 * any machine.
 */
#include "wav_file.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace lumieno {

namespace {

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray wavFile(const std::vector<double>& samples, int sampleRate)
{
    // Two bytes a sample: 100 samples give 200 here and a RIFF size of 236, which leaves out the
    // file's first 8 bytes.
    const auto dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    out.append("RIFF");
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<quint32>(sampleRate));
    put32(out, static_cast<quint32>(sampleRate * 2)); // bytes a second
    put16(out, 2);                                    // bytes a frame
    put16(out, 16);                                   // bits a sample
    out.append("data");
    put32(out, dataBytes);
    for (double sample : samples) {
        // Full scale is 32000: 0.5 is written as 16000, and 1.5 is held to 32000, where unclamped
        // its 48000 would not fit a qint16.
        const double clipped = std::clamp(sample, -1.0, 1.0);
        put16(out, static_cast<quint16>(static_cast<qint16>(std::lround(clipped * 32000))));
    }
    return out;
}

} // namespace lumieno
