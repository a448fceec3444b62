/*
 * Builds RIFF files in memory from nested chunks: the other builders fill a body and pass it to
 * wavChunk, which adds the id, the little-endian size and the padding.
 */
#include "wav_bytes.h"

#include <QtEndian>

namespace lumieno::testing {

QByteArray wavChunk(const char* id, const QByteArray& body, qint64 declared)
{
    QByteArray bytes(id, 4);
    char size[4];
    qToLittleEndian<quint32>(static_cast<quint32>(declared < 0 ? body.size() : declared), size);
    bytes.append(size, 4);
    bytes += body;
    // The pad byte isn't counted in the size: a 3-byte body declares 3 and takes 8 + 3 + 1 = 12
    // bytes.
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray wavFormatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits,
                          quint32 byteRate, quint16 blockAlign)
{
    QByteArray body(16, '\0');
    char* d = body.data();
    // One sample for every channel: 2 channels of 16 bits give 4 bytes.
    const auto frameBytes = static_cast<quint16>(channels * bits / 8);
    qToLittleEndian<quint16>(tag, d);
    qToLittleEndian<quint16>(channels, d + 2);
    qToLittleEndian<quint32>(rate, d + 4);
    qToLittleEndian<quint32>(byteRate ? byteRate : rate * frameBytes, d + 8);
    qToLittleEndian<quint16>(blockAlign ? blockAlign : frameBytes, d + 12);
    qToLittleEndian<quint16>(bits, d + 14);
    return wavChunk("fmt ", body);
}

QByteArray wavExtensibleChunk(quint16 subFormat, quint16 channels, quint32 rate, quint16 bits)
{
    // mid(8) drops the finished chunk's id and size and keeps its 16-byte body, to be wrapped
    // again with the extension.
    QByteArray body = wavFormatChunk(0xFFFE, channels, rate, bits).mid(8);
    // The extension: its size, the valid bits, the channel mask and the
    // sub-format's GUID, whose first two bytes are the format tag.
    static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    QByteArray extension(8, '\0');
    // 22 counts what follows this field: 2 bytes of valid bits, 4 of channel mask, left zero, and
    // the 16-byte GUID.
    qToLittleEndian<quint16>(22, extension.data());
    qToLittleEndian<quint16>(bits, extension.data() + 2);
    char tag[2];
    qToLittleEndian<quint16>(subFormat, tag);
    extension.append(tag, 2);
    extension.append(kGuidTail, 14);
    return wavChunk("fmt ", body + extension);
}

QByteArray riffWave(const QByteArray& chunks)
{
    return wavChunk("RIFF", QByteArray("WAVE") + chunks);
}

} // namespace lumieno::testing
