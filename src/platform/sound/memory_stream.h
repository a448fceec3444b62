#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace lumieno {

// Bytes read in place as a file is read: a head of the stream's own followed
// by a view of other bytes (both may be empty). What the decoders read a
// sound through: they never open a path.
class MemoryStream
{
public:
    explicit MemoryStream(QByteArrayView tail, QByteArray head = QByteArray());

    qint64 size() const { return m_head.size() + m_tail.size(); }
    qint64 position() const { return m_at; }
    // Copies up to the given bytes from the position on and moves past them.
    qint64 read(void* to, qint64 bytes);
    // Moves to an offset from the start, the position or the end (SEEK_SET,
    // SEEK_CUR, SEEK_END), as far past the end as asked: the new position, or
    // -1 for a place before the start.
    qint64 seek(qint64 offset, int whence);

private:
    QByteArray m_head;
    QByteArrayView m_tail;
    qint64 m_at = 0;
};

} // namespace lumieno
