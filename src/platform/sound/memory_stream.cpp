/*
 * Reads two byte ranges as one continuous stream with a single position. The tail is only a view,
 * so its bytes must outlive the stream.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lumieno {

MemoryStream::MemoryStream(QByteArrayView tail, QByteArray head)
    : m_head(std::move(head)), m_tail(tail)
{
}

qint64 MemoryStream::read(void* to, qint64 bytes)
{
    auto* out = static_cast<char*>(to);
    qint64 done = 0;
    const auto take = [&](const char* from, qint64 start, qint64 length) {
        // The part of [start, start + length) at and after the position.
        const qint64 skip = m_at + done - start;
        if (skip < 0 || skip >= length)
            return;
        const qint64 taken = std::min(bytes - done, length - skip);
        if (taken <= 0)
            return;
        std::memcpy(out + done, from + skip, size_t(taken));
        done += taken;
    };
    // A read over the seam uses both calls: with a 44-byte head, position 40 and 10 bytes asked,
    // the first copies 4 and the second 6 from the tail's start.
    take(m_head.constData(), 0, m_head.size());
    take(m_tail.data(), m_head.size(), m_tail.size());
    m_at += done;
    return done;
}

qint64 MemoryStream::seek(qint64 offset, int whence)
{
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = m_at;
    else if (whence == SEEK_END)
        base = size();
    else if (whence != SEEK_SET)
        return -1;
    qint64 to = 0;
    // A refused seek leaves the position as it was; past the end, reads give 0.
    if (__builtin_add_overflow(base, offset, &to) || to < 0)
        return -1;
    m_at = to;
    return to;
}

} // namespace lumieno
