#pragma once

#include <QString>

namespace gamegen {

// Synthesises the demo game's sound effects into <repo>/game/snd: chime, door,
// footsteps, waves, rain, the ferry's horn and the cat.
void writeSounds(const QString& soundDir);

} // namespace gamegen
