/*
 * Declares the painters that pictures are composed from. Each takes a QPainter the caller has
 * already opened, so what is drawn later lies over what came before. Those with an Rng parameter
 * take the caller's generator, so when several share one, the order of the calls can change the
 * picture.
 */
#pragma once

#include "rng.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <initializer_list>
#include <utility>

namespace gamegen {

// Shared pieces of the scenes: skies, sea, clouds, houses, the lighthouse.
void fillGradient(QPainter& p, const QRectF& area,
                  std::initializer_list<std::pair<double, QColor>> stops);
void drawStars(QPainter& p, const QRectF& area, int count, Rng& rng);
void drawClouds(QPainter& p, const QRectF& area, int count, const QColor& colour, Rng& rng);
void drawSea(QPainter& p, const QRectF& area, const QColor& top, const QColor& bottom,
             const QColor& glint, Rng& rng);
// Leaving width out gives 600, so a picture of another size has to pass its own.
void drawHills(QPainter& p, double baseY, double height, const QColor& colour, Rng& rng,
               double width = 600);
void drawHouses(QPainter& p, double left, double right, double baseY, double scale, bool night,
                Rng& rng);
void drawLighthouse(QPainter& p, const QPointF& base, double height, bool lit);
// In window_art.cpp an angle of 168 runs left, and 160 with 20 makes a left and right pair.
void drawBeam(QPainter& p, const QPointF& origin, double angleDeg, double length, double spreadDeg,
              int alpha);
void drawGlow(QPainter& p, const QPointF& centre, double radius, const QColor& colour, int alpha);
void drawGull(QPainter& p, const QPointF& at, double size, const QColor& colour);
void drawRainStreaks(QPainter& p, const QRectF& area, int count, const QColor& colour, Rng& rng,
                     bool antialiased);
void drawLantern(QPainter& p, const QPointF& centre, double size);

} // namespace gamegen
