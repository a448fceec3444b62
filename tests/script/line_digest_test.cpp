// The lines' digest: the very bytes the records already on disk were written
// with, and a copy that goes on by itself from where it was made.

#include "script/line_digest.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

const QStringList kLines{QStringLiteral("B 1,2"), QString(), QStringLiteral("8 2 ＠,「行くぞ」"),
                         QStringLiteral("; 𠮷 outside the basic plane")};

// BLAKE2b-256 over each line's length and UTF-16 text, as Qt computes it.
QByteArray qtDigestOf(const QStringList& lines)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    for (const QString& line : lines) {
        const quint32 units = qToLittleEndian(static_cast<quint32>(line.size()));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&units), sizeof units));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(line.utf16()),
                                    line.size() * qsizetype(sizeof(char16_t))));
    }
    return hash.result();
}

} // namespace

TEST(LineDigestTest, IsBlake2b256OverEachLinesLengthAndText)
{
    LineDigest digest;
    EXPECT_EQ(digest.digest(), qtDigestOf({}));
    QStringList added;
    for (const QString& line : kLines) {
        digest.addLine(line);
        added << line;
        // Taken after any line, and reading goes on.
        EXPECT_EQ(digest.digest(), qtDigestOf(added)) << added.size() << " lines";
    }
    EXPECT_EQ(digest.digest().size(), LineDigest::kBytes);
    digest.reset();
    EXPECT_EQ(digest.digest(), qtDigestOf({}));
}

TEST(LineDigestTest, ACopyGoesOnFromWhereItWasMade)
{
    LineDigest digest;
    digest.addLine(kLines[0]);
    LineDigest kept = digest;
    digest.addLine(kLines[1]);
    kept.addLine(kLines[2]);
    EXPECT_EQ(digest.digest(), qtDigestOf({kLines[0], kLines[1]}));
    EXPECT_EQ(kept.digest(), qtDigestOf({kLines[0], kLines[2]}));
}
