#pragma once

// What the tests of the reader's record share: a place, a chapter's digest,
// and a file's bytes read or written whole.

#include "state/read_pages.h"
#include "state/reading_place.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

namespace lumieno::testing {

inline ReadingPlace placeAt(qint16 chapter, int line, const QString& name = QStringLiteral("ユウ"))
{
    return {chapter, line, QByteArray(ReadingPlace::kDigestBytes, char(line)), name, 1, 0, 3, 1, 0};
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digest of a chapter's lines up to the line, as a reading gives it.
inline QByteArray digestAt(int line)
{
    return QCryptographicHash::hash(QByteArray::number(line), QCryptographicHash::Blake2b_256);
}

// The mark of the pages read up to the line, as a reading of digestAt's
// chapter gives it.
inline ReadPages::Mark markAt(int line)
{
    ReadPages::Mark mark{line, {}};
    std::copy_n(digestAt(line).constData(), ReadPages::kMarkBytes, mark.digest.begin());
    return mark;
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace lumieno::testing
