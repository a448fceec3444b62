#pragma once

#include "platform/display/picture.h"

#include <QRgb>

namespace lumieno {

class Surface;

// Lays a picture on the destination at (x, y) with every pixel of the colour key
// left out, so the destination shows through.
//
// Bitmaps: with width and height both above 0 the picture is stretched to
// width x height; otherwise it keeps its own size W0 x H0 and its columns run
// from column W0 - 1 over width columns, leftwards when width is negative, so
// width -W0 draws an exact mirror image (the height argument is then unused).
// The key is compared on all 24 bits after scaling or mirroring; every other
// pixel is copied exactly. Icons are drawn with their own mask, at their own
// size or resized to width x height, ignoring the key, never mirrored. An empty
// picture draws nothing. What falls outside the destination is clipped.
void DrawTransparent(Surface& destination, int x, int y, int width, int height,
                     const Picture& picture, QRgb transparentColor);

} // namespace lumieno
