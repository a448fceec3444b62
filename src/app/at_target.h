#pragma once

#include "platform/result.h"

#include <QString>

namespace lumieno {

// A line of a scenario file of the game, as `lumieno --at FILE:LINE` names it:
// FILE is a path under the game folder ("dat/p03") or the file's own name
// ("p03"), LINE counts from 1.
struct AtTarget
{
    int chapter = 0; // 0 to 5: dat/p00 to dat/p05
    int line = 1;

    // "dat/p03"
    QString file() const;
    // "dat/p03:120"
    QString text() const;

    friend bool operator==(const AtTarget&, const AtTarget&) = default;
};

// Reads FILE:LINE; the failure says, in English, what is wrong with it.
Result<AtTarget> parseAtTarget(const QString& argument);

// Whether the game folder holds the file, readable as the player reads it,
// and the file that line; the failure says, in English, what is wrong.
Status checkAtTarget(const AtTarget& target, const QString& gameFolder);

} // namespace lumieno
