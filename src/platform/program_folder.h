#pragma once

#include <QString>

namespace lumieno {

// The folder that holds the running executable, symlinks resolved, with no
// trailing separator. Needs a QCoreApplication.
QString programFolder();

// A path below the program folder from the game's own parts, joined with the
// host's separator: gamePath(folder, {"img", "back05"}).
QString gamePath(const QString& folder, std::initializer_list<QString> parts);

} // namespace lumieno
