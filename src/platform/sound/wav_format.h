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
    // Where the chunks the samples need lie, each with its header and pad
    // byte as far as the file holds them: the format chunk; the first fact
    // chunk between it and the data (0 bytes: none); the data chunk's header,
    // -1 without one.
    qint64 formatAt = 0;
    qint64 formatBytes = 0;
    qint64 factAt = 0;
    qint64 factBytes = 0;
    qint64 dataAt = -1;
};

// Whether the file begins as a RIFF WAVE file does.
bool isRiffWave(const QByteArray& file);

// The layout the file's first format chunk and the first data chunk after it
// give, if the file holds a whole format chunk. Any number of other chunks
// may lie around them, as Windows reads such a file.
std::optional<WavLayout> wavLayout(const QByteArray& file);

// What the format is called: "MS ADPCM", "PCM of 12 bits", "64-bit float",
// "format tag 0x1234".
QString wavFormatName(WavFormatTag format);
// What the player's messages call it, in Japanese: "MS ADPCM", "12 ビット
// PCM", "64 ビット浮動小数点", "フォーマットタグ 0x1234".
QString playerWavFormatName(WavFormatTag format);
// The English name with its tag, for authors: "DSP Group TrueSpeech (format tag
// 0x0022)".
QString wavFormatDescription(WavFormatTag format);

} // namespace lumieno
