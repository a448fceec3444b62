#include "draw_transparent.h"

#include "keyed_rows.h"
#include "platform/display/surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lumieno {

namespace {

// The working image of a bitmap as it is laid on the destination, described
// over the picture's own pixels so that no copy is made: `columns` x `rows`
// pixels, working pixel (j, r) taken from the picture's column first + j (first
// - j when it runs leftwards, a mirror image) and row r, or through the column
// and row maps when the picture is stretched.
struct Span
{
    const QImage* source = nullptr;
    int columns = 0;
    int rows = 0;
    int first = 0;
    bool leftwards = false;
    std::vector<int> columnMap; // empty: columns run from `first`
    std::vector<int> rowMap;    // empty: rows unscaled
};

bool isRgb32Layout(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Nearest-neighbour sampling: each of `count` target pixels takes the source
// pixel under its centre, so a whole-number enlargement gives exact blocks.
std::vector<int> sampleMap(int count, int sourceCount)
{
    std::vector<int> map(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t)
        map[static_cast<size_t>(t)] =
            static_cast<int>((2 * qint64(t) + 1) * sourceCount / (2 * qint64(count)));
    return map;
}

// Lays the span with its top left at (x, y) in pixels of the destination
// image, clipped to the destination, key pixels left out.
void laySpan(QImage& destination, int x, int y, const Span& span, QRgb key)
{
    const int left = std::max(0, -x);
    const int right = std::min(span.columns, destination.width() - x);
    const int top = std::max(0, -y);
    const int bottom = std::min(span.rows, destination.height() - y);
    if (left >= right || top >= bottom)
        return;
    const int count = right - left;
    uchar* outBits = destination.bits();
    const qsizetype outStride = destination.bytesPerLine();
    const uchar* inBits = span.source->constBits();
    const qsizetype inStride = span.source->bytesPerLine();
    const auto outRow = [&](int row) {
        return reinterpret_cast<quint32*>(outBits + (y + row) * outStride) + x + left;
    };
    const auto inRow = [&](int sourceRow) {
        return reinterpret_cast<const quint32*>(inBits + sourceRow * inStride);
    };
    if (!span.columnMap.empty()) {
        for (int row = top; row < bottom; ++row) {
            const int sourceRow = span.rowMap.empty() ? row : span.rowMap[static_cast<size_t>(row)];
            layKeyedRowMapped(outRow(row), inRow(sourceRow), span.columnMap.data() + left, count,
                              key);
        }
        return;
    }
    // The columns run straight (or straight back): the rows go to the row
    // kernel in one block when they are not stretched, else one at a time.
    KeyedRows block;
    block.outStride = outStride / 4;
    block.inStride = inStride / 4;
    block.columns = count;
    block.reversed = span.leftwards;
    const int firstColumn = span.leftwards ? span.first - left : span.first + left;
    const auto lay = [&](int row, int sourceRow, int rows) {
        block.out = outRow(row);
        block.in = inRow(sourceRow) + firstColumn;
        block.rows = rows;
        layKeyedRows(block, key);
    };
    if (span.rowMap.empty()) {
        lay(top, top, bottom - top);
        return;
    }
    for (int row = top; row < bottom; ++row)
        lay(row, span.rowMap[static_cast<size_t>(row)], 1);
}

// The working image of a bitmap by the size rule, with the destination
// column its first working column lands on, relative to x.
bool makeSpan(const QImage& picture, int width, int height, Span& span, int& offset)
{
    const int ownWidth = picture.width();
    const int ownHeight = picture.height();
    span.source = &picture;
    offset = 0;
    if (width > 0 && height > 0) {
        // Stretched to exactly width x height.
        span.columns = width;
        span.rows = height;
        if (width != ownWidth)
            span.columnMap = sampleMap(width, ownWidth);
        if (height != ownHeight)
            span.rowMap = sampleMap(height, ownHeight);
        return true;
    }
    span.rows = ownHeight;
    if (width < 0) {
        // Own size; the picture runs leftwards from column W0 - 1 over |width|
        // columns, stretched horizontally when |width| is not W0. Columns of
        // the picture's area that it does not reach are left alone.
        const int magnitude = -width;
        span.columns = std::min(magnitude, ownWidth);
        offset = ownWidth - span.columns;
        if (magnitude == ownWidth) {
            span.first = ownWidth - 1;
            span.leftwards = true;
        } else {
            // Working column j holds column columns - 1 - j of the stretched
            // picture.
            const std::vector<int> stretched = sampleMap(magnitude, ownWidth);
            span.columnMap.resize(static_cast<size_t>(span.columns));
            for (int j = 0; j < span.columns; ++j)
                span.columnMap[static_cast<size_t>(j)] =
                    stretched[static_cast<size_t>(span.columns - 1 - j)];
        }
        return true;
    }
    if (width > 0) {
        // Own size running rightwards from column W0 - 1: only that column lies
        // inside the picture's area, and it holds the picture's first column.
        span.columns = 1;
        offset = ownWidth - 1;
        return true;
    }
    return false; // width 0: a span of no columns
}

void drawBitmap(Surface& destination, int x, int y, int width, int height, const QImage& original,
                QRgb key)
{
    // The raster work reads 32-bit words; other formats are converted once.
    const QImage converted = isRgb32Layout(original.format())
                                 ? QImage()
                                 : original.convertToFormat(QImage::Format_RGB32);
    const QImage& picture = converted.isNull() ? original : converted;

    Span span;
    int offset = 0;
    if (!makeSpan(picture, width, height, span, offset) || span.columns <= 0 || span.rows <= 0)
        return;

    QImage& out = destination.image();
    if (!isRgb32Layout(out.format()))
        out.convertTo(QImage::Format_RGB32);
    const qreal ratio = out.devicePixelRatio();
    if (ratio == 1.0) {
        laySpan(out, x + offset, y, span, key);
        return;
    }
    // A destination at a device pixel ratio above 1 counts in logical pixels:
    // the span is sampled once more onto the device pixels it covers (nearest
    // neighbour again, so the key stays exact).
    const auto device = [ratio](int logical) {
        return static_cast<int>(std::floor(logical * ratio));
    };
    const int deviceX = device(x + offset);
    const int deviceY = device(y);
    const int deviceColumns = device(x + offset + span.columns) - deviceX;
    const int deviceRows = device(y + span.rows) - deviceY;
    Span scaled;
    scaled.source = &picture;
    scaled.columns = deviceColumns;
    scaled.rows = deviceRows;
    const std::vector<int> columns = sampleMap(deviceColumns, span.columns);
    const std::vector<int> rows = sampleMap(deviceRows, span.rows);
    scaled.columnMap.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const int j = columns[i];
        scaled.columnMap[i] = !span.columnMap.empty() ? span.columnMap[static_cast<size_t>(j)]
                              : span.leftwards        ? span.first - j
                                                      : span.first + j;
    }
    scaled.rowMap.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        scaled.rowMap[i] =
            span.rowMap.empty() ? rows[i] : span.rowMap[static_cast<size_t>(rows[i])];
    laySpan(out, deviceX, deviceY, scaled, key);
}

void drawIcon(Surface& destination, int x, int y, int width, int height, const QImage& icon)
{
    QPainter painter(&destination.image());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (width > 0 && height > 0 && (width != icon.width() || height != icon.height()))
        painter.drawImage(QPoint(x, y), icon.scaled(width, height, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
    else
        painter.drawImage(QPoint(x, y), icon);
}

} // namespace

void DrawTransparent(Surface& destination, int x, int y, int width, int height,
                     const Picture& picture, QRgb transparentColor)
{
    if (picture.isEmpty())
        return;
    switch (picture.kind) {
    case PictureKind::Bitmap:
        drawBitmap(destination, x, y, width, height, picture.image, transparentColor);
        break;
    case PictureKind::Icon:
        drawIcon(destination, x, y, width, height, picture.image);
        break;
    case PictureKind::None:
        break;
    }
}

} // namespace lumieno
