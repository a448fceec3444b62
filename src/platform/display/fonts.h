#pragma once

#include <QFont>

namespace lumieno {

// The game's two Japanese Gothic faces, sized in pixels (at 96 dots per inch a
// point is 4/3 pixel: 12 pt is 16 px). The fixed-pitch face draws the message
// text in 16-pixel cells; the proportional face serves labels and buttons.
QFont fixedGothic(int pixelSize);
QFont proportionalGothic(int pixelSize, bool bold = false);

// Points to whole pixels at 96 dots per inch.
constexpr int pointsToPixels(double points)
{
    return static_cast<int>(points * 96.0 / 72.0 + 0.5);
}

} // namespace lumieno
