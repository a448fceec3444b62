#pragma once

#include <QImage>
#include <QPainter>

namespace gamegen {

// Background pictures back01 .. back10, 600 x 400, numbered as the scenarios
// use them.
constexpr int kBackgroundCount = 10;
QImage paintBackground(int number);

// Pieces that the event pictures reuse.
void paintNightCape(QPainter& p, bool beams, int seed);

} // namespace gamegen
