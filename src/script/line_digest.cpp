#include "line_digest.h"

#include <QtEndian>

namespace lumieno {

void LineDigest::reset()
{
    blake2b_init(&m_state, kBytes);
}

void LineDigest::addLine(const QString& line)
{
    const quint32 units = qToLittleEndian(static_cast<quint32>(line.size()));
    blake2b_update(&m_state, reinterpret_cast<const uint8_t*>(&units), sizeof units);
    blake2b_update(&m_state, reinterpret_cast<const uint8_t*>(line.utf16()),
                   static_cast<size_t>(line.size()) * sizeof(char16_t));
}

QByteArray LineDigest::digest() const
{
    // Finishing changes the state: it is done on a copy, and lines go on
    // being added to this one.
    blake2b_state finished = m_state;
    QByteArray bytes(kBytes, Qt::Uninitialized);
    blake2b_final(&finished, reinterpret_cast<uint8_t*>(bytes.data()), kBytes);
    return bytes;
}

} // namespace lumieno
