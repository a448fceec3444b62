#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumieno {

// The sample format a RIFF WAVE file's format chunk names: its format tag
// (the real one, for the extensible format) and its bits a sample.
struct WavFormatTag
{
    quint16 tag = 0;
    quint16 bits = 0;
};

// What the format chunk and the data chunk of a WAV say of its layout, as far
// as the file holds them.
struct WavLayout
{
    WavFormatTag format;
    int blockAlign = 0;
    // Of a codec that packs its samples in blocks; 0 when the chunk names none.
    int samplesPerBlock = 0;
    // The bytes of the data chunk the file holds; -1 without a data chunk.
    qint64 dataBytes = -1;
};

// Whether the file begins as a RIFF WAVE file does.
bool isRiffWave(const QByteArray& file);

// The layout the file's first format chunk and first data chunk give, if the
// file holds a whole format chunk.
std::optional<WavLayout> wavLayout(const QByteArray& file);

// What the format is called: "MS ADPCM", "PCM of 12 bits", "64-bit float",
// "format tag 0x1234".
QString wavFormatName(WavFormatTag format);
// The same with its tag, for authors: "DSP Group TrueSpeech (format tag
// 0x0022)".
QString wavFormatDescription(WavFormatTag format);

} // namespace lumieno
