#pragma once

#include <QString>

namespace lumieno {

// File names inside the game folder, as the player sees them in messages
// ("dat/p03") and as the program opens them.
QString scenarioName(int chapter);
// The scenario file's own name inside dat/: "p03".
QString scenarioFileName(int chapter);
// The chapter's file to open below the game folder, found as the game names it.
QString scenarioPath(const QString& gameFolder, int chapter);

// Whether a sound name from a scenario names a file inside snd/, in snd/
// itself or in a folder there ("se\door.wav"): not an absolute path, no drive,
// no ".." and not snd/ itself.
bool namesFileInside(const QString& name);

} // namespace lumieno
