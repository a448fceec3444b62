#pragma once

#include "platform/host/result.h"

#include <QString>

namespace lumieno {

// A line of a scenario file of the game, as `lumieno --at FILE:LINE` names it:
// FILE is a path under the game folder ("dat/p03"), the file's own name
// ("p03") or its path anywhere ("~/mygame/dat/p03"), LINE counts from 1.
struct AtTarget
{
    int chapter = 0; // 0 to 5: dat/p00 to dat/p05
    int line = 1;
    // A line number past what an int holds, as written: no file has that line
    // (line is then the largest int). Empty for any other.
    QString pastEveryLine = {};

    // "dat/p03"
    QString file() const;
    // "dat/p03:120"
    QString text() const;

    friend bool operator==(const AtTarget&, const AtTarget&) = default;
};

// What `--at FILE:LINE` names: the line, and where FILE is the path of a
// scenario file of a game anywhere ("~/mygame/dat/p03"), that game's folder,
// the one above its dat/, as given (absolute, or relative to the working
// folder); empty where FILE names a scenario of the game the command line
// plays otherwise ("dat/p03", "p03").
struct AtPlace
{
    AtTarget target;
    QString gameFolder;
};

// Reads FILE:LINE; the failure says, in English, what is wrong with it.
Result<AtPlace> parseAtTarget(const QString& argument);

// Whether the game folder holds the file, readable as the player reads it,
// and the file that line; the failure says, in English, what is wrong.
Status checkAtTarget(const AtTarget& target, const QString& gameFolder);

} // namespace lumieno
