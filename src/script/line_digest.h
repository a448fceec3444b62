#pragma once

#include <QByteArray>
#include <QString>
#include <blake2.h>

namespace lumieno {

// The digest of a scenario file's lines as the player reads them, line by
// line from the first: BLAKE2b-256 over each line's length and UTF-16 text,
// so that no two different runs of lines give the same bytes. It can be
// taken after any line and reading goes on; a copy goes on from where the
// lines were when it was made (a page kept to go back to reads on from
// there).
class LineDigest
{
public:
    LineDigest() { reset(); }

    void addLine(const QString& line);
    void reset();
    // Of the lines added so far (ReadingPlace::kDigestBytes bytes).
    QByteArray digest() const;

    static constexpr int kBytes = 32;

private:
    blake2b_state m_state;
};

} // namespace lumieno
