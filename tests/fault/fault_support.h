#pragma once

// What the fault tests share: the memory they may cost, and the bytes of
// damaged and hostile files.

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>
#include <random>
#include <sys/resource.h>

namespace lumieno::testing {

// Peak resident memory of this process so far, in bytes.
inline qint64 peakRss()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// What a damaged file may cost beyond what the process had taken before.
constexpr qint64 kMemoryBound = 64LL << 20;

// AddressSanitizer keeps freed memory aside and never gives it back, so the
// resident size says nothing about what the game holds: the sanitized build
// leaves the memory bound to the plain one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
#else
constexpr bool kMemoryMeasured = true;
#endif

// The growth of the peak resident size since `before`, 0 where it means nothing.
inline qint64 memoryGrowth(qint64 before)
{
    return kMemoryMeasured ? peakRss() - before : 0;
}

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

inline QByteArray garbage(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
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

} // namespace lumieno::testing
