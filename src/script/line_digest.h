#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace lumieno {

// The digest of a scenario file's lines as the player reads them, line by
// line from the first: BLAKE2b-256 over each line's length and UTF-16 text,
// so that no two different runs of lines give the same bytes. It can be
// taken after any line and reading goes on.
class LineDigest
{
public:
    LineDigest() : m_hash(QCryptographicHash::Blake2b_256) {}

    void addLine(const QString& line);
    void reset() { m_hash.reset(); }
    // Of the lines added so far (ReadingPlace::kDigestBytes bytes).
    QByteArray digest() const { return m_hash.result(); }

private:
    QCryptographicHash m_hash;
};

} // namespace lumieno
