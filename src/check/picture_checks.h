#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

namespace lumieno::check {

// Pixels that are close to the colour key but not the key itself: they are
// drawn, and show as a coloured fringe around a keyed sprite (typically left by
// smoothing the outline against the key colour).
struct KeyFringe
{
    int pixels = 0;
    QPoint first; // the first such pixel, row by row
};

// Near means every channel within this distance of the key's.
constexpr int kFringeDistance = 48;

KeyFringe findKeyFringe(const QImage& image, QRgb key);

} // namespace lumieno::check
