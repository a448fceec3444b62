/*
 * Feeds the hash four little-endian bytes of UTF-16 unit count before each line's text, so "ab",
 * "c" and "a", "bc" differ.
 */
#include "line_digest.h"

#include <QtEndian>

namespace lumieno {

void LineDigest::addLine(const QString& line)
{
    const quint32 units = qToLittleEndian(static_cast<quint32>(line.size()));
    m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(&units), sizeof units));
    m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(line.utf16()),
                                  line.size() * qsizetype(sizeof(char16_t))));
}

} // namespace lumieno
