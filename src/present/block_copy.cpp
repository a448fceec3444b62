/*
 * Copies pixels between surfaces, row by row when both images agree in ratio, format and 32-bit
 * depth, through a painter otherwise.
 */
#include "block_copy.h"

#include "platform/display/surface.h"

#include <QPainter>
#include <cstring>

namespace lumieno {

void copyBlock(const Surface& from, Surface& to, const QRect& rect)
{
    const QImage& source = from.image();
    QImage& target = to.image();
    const qreal ratio = target.devicePixelRatio();
    if (source.devicePixelRatio() != ratio || source.format() != target.format() ||
        source.depth() != 32) {
        // Not the case for the scene's own surfaces; Qt converts.
        QPainter painter(&target);
        // Source mode replaces the old pixels, alpha included, instead of blending over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(rect, source,
                          QRectF(rect.topLeft() * source.devicePixelRatio(),
                                 rect.size() * source.devicePixelRatio()));
        return;
    }
    // At ratio 2 a rectangle at (10, 5) of 20 x 10 becomes (20, 10) of 40 x 20. Clipping to both
    // images keeps memcpy inside both buffers.
    const QRect device = QRect(rect.topLeft() * ratio, rect.size() * ratio)
                             .intersected(source.rect())
                             .intersected(target.rect());
    if (device.isEmpty())
        return;
    const size_t bytes = static_cast<size_t>(device.width()) * 4;
    const size_t offset = static_cast<size_t>(device.left()) * 4;
    // bits() first detaches an image that shares its pixels, so the writes stay out of the other
    // one.
    uchar* out = target.bits() + offset;
    const uchar* in = source.constBits() + offset;
    const qsizetype outStride = target.bytesPerLine();
    const qsizetype inStride = source.bytesPerLine();
    // QRect's bottom is its last row, hence the <=: 10 to 29 in the example above.
    for (int row = device.top(); row <= device.bottom(); ++row)
        std::memcpy(out + row * outStride, in + row * inStride, bytes);
}

void copyWhole(const Surface& from, Surface& to)
{
    if (from.size() == to.size() && from.devicePixelRatio() == to.devicePixelRatio())
        to.sharePixelsOf(from);
    else
        copyBlock(from, to, QRect(QPoint(0, 0), to.size()));
}

} // namespace lumieno
