#pragma once

// What the fault tests share: the memory they may cost, and the bytes of
// damaged and hostile files (the pictures among them in picture_bytes.h).

#include "support/picture_bytes.h"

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

inline QByteArray garbage(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

} // namespace lumieno::testing
