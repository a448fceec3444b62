#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace gamegen {

// The colour the player leaves out when it lays sprites and overlays over the
// scene.
inline const QColor kKeyColour(255, 0, 128);

// A transparent canvas to paint a keyed picture on.
QImage transparentCanvas(int width, int height);

// Turns a picture painted on a transparent canvas into one on the key colour:
// every pixel at least half covered becomes fully opaque in its own colour, the
// rest becomes exactly the key. Colours too close to the key are pushed away
// from it, so the edge of a figure never reads as key.
QImage keyedFromAlpha(const QImage& painted);

// Writes without a file extension; the player tells the kind by content.
void saveLossless(const QImage& image, const QString& path);
void saveJpeg(const QImage& image, const QString& path);
void savePng(const QImage& image, const QString& path);

} // namespace gamegen
