#pragma once

// Pictures as bytes, for the tests of what reads them: whole ones drawn small,
// and headers that declare a size with hardly anything behind them.

#include <QByteArray>
#include <QtEndian>

namespace lumieno::testing {

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One chunk of a PNG file: length, type, data and CRC.
inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    char b[4];
    qToBigEndian(quint32(data.size()), b);
    QByteArray chunk(b, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    qToBigEndian(crc32(body), b);
    chunk.append(b, 4);
    return chunk;
}

// A whole, decodable PNG of the given size in one-bit grey, all black: a huge
// picture in a few kilobytes.
inline QByteArray compressedPng(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bit depth; colour type 0 (grey)
    const qsizetype row = 1 + (qsizetype(width) + 7) / 8;
    // qCompress puts the length in front of a zlib stream.
    const QByteArray pixels = qCompress(QByteArray(row * height, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", pixels) + pngChunk("IEND", QByteArray());
}

// A well-formed PNG header that declares a picture of the given size, with no
// pixel data behind it.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bit depth; colour type 2 (RGB)
    header[9] = 2;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
}

// A BMP header that declares a 24-bit picture of the given size.
inline QByteArray bmpDeclaring(qint32 width, qint32 height)
{
    QByteArray bmp(54, '\0');
    char* d = bmp.data();
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(54 + 16, d + 2);
    qToLittleEndian<quint32>(54, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(width, d + 18);
    qToLittleEndian<qint32>(height, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(24, d + 28);
    return bmp + QByteArray(16, '\x7f');
}

inline QByteArray gifDeclaring(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    char b[2];
    qToLittleEndian(width, b);
    gif.append(b, 2);
    qToLittleEndian(height, b);
    gif.append(b, 2);
    gif.append("\x00\x00\x00", 3);
    // One image descriptor of the full size, then the data ends.
    gif.append("\x2c\x00\x00\x00\x00", 5);
    qToLittleEndian(width, b);
    gif.append(b, 2);
    qToLittleEndian(height, b);
    gif.append(b, 2);
    gif.append("\x00\x08\x02\x4c\x01\x00\x3b", 7);
    return gif;
}

} // namespace lumieno::testing
