/*
 * Counts the pixels of a picture that nearly match its colour key, in one pass, and notes where
 * the first one stands.
 */
#include "picture_checks.h"

#include <cstdlib>

namespace lumieno::check {

KeyFringe findKeyFringe(const QImage& image, QRgb key)
{
    KeyFringe fringe;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The alpha byte is masked off here and from each pixel, so colours alone are compared.
    const QRgb keyRgb = key & 0xFFFFFF;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = row[x] & 0xFFFFFF;
            if (pixel == keyRgb)
                continue;
            // For a key red of 255, a pixel red of 207 is near and 206 is not.
            if (std::abs(qRed(pixel) - qRed(keyRgb)) <= kFringeDistance &&
                std::abs(qGreen(pixel) - qGreen(keyRgb)) <= kFringeDistance &&
                std::abs(qBlue(pixel) - qBlue(keyRgb)) <= kFringeDistance) {
                if (fringe.pixels == 0)
                    fringe.first = QPoint(x, y);
                ++fringe.pixels;
            }
        }
    }
    return fringe;
}

} // namespace lumieno::check
