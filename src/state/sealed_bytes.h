#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumieno {

// The program's own files of few bytes (the reader's record, a bookmark)
// begin with four letters of their own and end with a check of all that
// comes before: the first kCheckBytes bytes of its BLAKE2b-256, so that
// damage anywhere is seen.

constexpr qsizetype kMagicBytes = 4;
constexpr qsizetype kCheckBytes = 8;

// The check of any bytes (a bookmark keeps its picture's).
QByteArray checkOf(QByteArrayView bytes);

// The body with its check after it.
QByteArray sealed(QByteArray body);

// The body, its magic included, once the magic and the check hold; else the
// failure (Damaged): notOurs when the bytes are too short or begin with other
// letters, "中身が壊れています" when the check fails.
Result<QByteArray> unsealed(const QByteArray& bytes, QByteArrayView magic, const QString& notOurs);

} // namespace lumieno
