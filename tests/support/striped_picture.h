#pragma once

// A picture of the scene for the tests and benchmarks that draw many: stripes
// of colour told apart by n, over a plain ground or the colour key (a sprite,
// an event picture laid over the background).

#include "state/game_state.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace lumieno::testing {

inline QImage stripedPicture(int n, QSize size, bool keyed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(keyed ? kColourKey : qRgb(n * 40 % 256, 90, 160));
    QPainter painter(&image);
    for (int x = 10; x < size.width() - 10; x += 30)
        painter.fillRect(x, 20 + n * 5, 12, size.height() - 60,
                         QColor::fromHsv(n * 50 % 360, 200, 220));
    return image;
}

} // namespace lumieno::testing
