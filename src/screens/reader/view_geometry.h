#pragma once

#include "state/view_settings.h"

#include <QSize>
#include <algorithm>
#include <cmath>

namespace lumieno {

// The game window at scale 1: the scene and the message panel. It is the
// largest window of the program, so a scale it fits at fits every window.
constexpr QSize kGameWindowSize{605, 521};

// The largest of the scales the settings offer at which the game window, and
// the frame the window manager puts around it (device pixels), fits the area
// (device pixels) on a screen of the given own ratio. Scale 1 is always left.
inline qreal largestFittingScale(QSize area, QSize frame, double baseRatio,
                                 const ViewSettings& offered)
{
    qreal fitting = ViewSettings::kMinScale;
    for (const qreal candidate : ViewSettings::kScales) {
        if (!offered.offers(candidate))
            continue;
        const double factor = baseRatio * candidate;
        if (std::ceil(kGameWindowSize.width() * factor) + frame.width() > area.width() ||
            std::ceil(kGameWindowSize.height() * factor) + frame.height() > area.height())
            break;
        fitting = candidate;
    }
    return fitting;
}

// Device pixels per pixel of the game window's content in full screen: the
// largest factor at which the content fits the screen (device pixels), so
// that it fills the screen's height or its width; only a whole one when
// whole is set. Never below 1.
inline double fullScreenFactor(QSize screen, bool whole)
{
    const double fits = std::min(double(screen.width()) / kGameWindowSize.width(),
                                 double(screen.height()) / kGameWindowSize.height());
    return std::max(1.0, whole ? std::floor(fits) : fits);
}

} // namespace lumieno
