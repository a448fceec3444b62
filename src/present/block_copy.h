#pragma once

#include <QRect>

namespace lumieno {

class Surface;

// Copies the rectangle (logical pixels) of one surface's image to the same
// place in another, pixels exactly as they are; what lies outside either
// surface is left out.
void copyBlock(const Surface& from, Surface& to, const QRect& rect);

// Makes one surface show all of another: a surface of the same size and
// ratio shares its pixels until either is drawn on, so a background or an
// event picture shown whole takes no memory twice.
void copyWhole(const Surface& from, Surface& to);

} // namespace lumieno
