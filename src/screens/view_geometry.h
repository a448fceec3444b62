#pragma once

#include <QSize>
#include <algorithm>
#include <cmath>

namespace lumieno {

// The game window at scale 1: the scene and the message panel. It is the
// largest window of the program, so a scale it fits at fits every window.
constexpr QSize kGameWindowSize{605, 521};

// The largest scale from 1 to maxScale at which the game window, and the
// frame the window manager puts around it (device pixels), fits the area
// (device pixels) on a screen of the given own ratio. Scale 1 is always left.
inline int largestFittingScale(QSize area, QSize frame, double baseRatio, int maxScale)
{
    int scale = 1;
    for (int candidate = 2; candidate <= maxScale; ++candidate) {
        const double factor = baseRatio * candidate;
        if (std::ceil(kGameWindowSize.width() * factor) + frame.width() > area.width() ||
            std::ceil(kGameWindowSize.height() * factor) + frame.height() > area.height())
            break;
        scale = candidate;
    }
    return scale;
}

// The largest whole number of device pixels per pixel of the game window's
// content at which it fits the screen (device pixels); at least 1.
constexpr int fullScreenFactor(QSize screen)
{
    return std::max(1, std::min(screen.width() / kGameWindowSize.width(),
                                screen.height() / kGameWindowSize.height()));
}

} // namespace lumieno
