#pragma once

#include <QRect>

namespace lumieno {

class Surface;

// Copies the rectangle (logical pixels) of one surface's image to the same
// place in another, pixels exactly as they are; what lies outside either
// surface is left out.
void copyBlock(const Surface& from, Surface& to, const QRect& rect);

} // namespace lumieno
