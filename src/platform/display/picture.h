#pragma once

#include <QImage>

namespace lumieno {

// The kinds a loaded picture can have; the values are those the drawing code
// tests for.
enum class PictureKind
{
    None = 0,
    Bitmap = 1,
    Icon = 3,
};

// A picture as loaded from a file: a bitmap (any pixel file: BMP, JPEG, GIF,
// PNG), held as QImage::Format_RGB32, or an icon, held as
// QImage::Format_ARGB32 whose alpha channel is the icon's own mask.
struct Picture
{
    PictureKind kind = PictureKind::None;
    QImage image;

    bool isEmpty() const { return kind == PictureKind::None || image.isNull(); }
    int width() const { return image.width(); }
    int height() const { return image.height(); }

    static Picture bitmap(QImage image);
    static Picture icon(QImage image);
};

} // namespace lumieno
