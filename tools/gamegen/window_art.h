#pragma once

#include <QString>

namespace gamegen {

// Writes the embedded window art into <repo>/assets: the title picture and its
// buttons, the settings and profile backgrounds, the button face, the icons and
// the speech balloon, all in the sizes the screens are laid out for.
void writeWindowArt(const QString& assetsDir);

} // namespace gamegen
