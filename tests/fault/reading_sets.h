#pragma once

#include "state/reading_record.h"

namespace lumieno::fault {

// The place a writer keeps at its page-th write: one of two, each with its
// own name and settings, on a line of its own.
inline ReadingPlace placeOf(int page)
{
    const bool second = page % 2 == 1;
    return {qint16(second ? 3 : 1),
            1 + page,
            QByteArray(ReadingPlace::kDigestBytes, second ? '\x5a' : '\xa5'),
            second ? QStringLiteral("二番目の名前") : QStringLiteral("First"),
            qint16(second ? 3 : 0),
            qint16(second ? 1 : 0),
            qint16(second ? 10 : 1),
            qint16(second ? 0 : 1),
            qint16(second ? 1 : 0)};
}

} // namespace lumieno::fault
