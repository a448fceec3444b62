#pragma once

#include "platform/host/result.h"

#include <QString>

namespace lumieno {

// The folder that holds the running executable, symlinks resolved, with no
// trailing separator. Needs a QCoreApplication.
QString programFolder();

// Whether a folder holds a game that can be started: it is a folder, and its
// prologue dat/p00 (found as every name of a game is, see findGameFile) is a
// regular file that opens. The failure says, in English,
// what is missing, naming the folder as given ("no such game folder: 'x'",
// "'x' holds no game: there is no dat/p00 in it").
Status checkGameFolder(const QString& folder);

// The folder's canonical path (absolute, symlinks resolved, no trailing
// separator); its absolute, cleaned path when it does not exist.
QString canonicalFolder(const QString& folder);

} // namespace lumieno
