#include "platform/display/surface.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

QImage filled(QRgb colour, QSize size = QSize(60, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

Picture bitmapOf(QRgb colour, QSize size = QSize(60, 40))
{
    return Picture::bitmap(filled(colour, size));
}

} // namespace

TEST(SurfaceTest, TakesNoPixelsUntilTheImageIsAskedFor)
{
    Surface surface(QSize(60, 40), Qt::white);
    surface.assignPicture(bitmapOf(qRgb(9, 8, 7), QSize(20, 10)));
    EXPECT_FALSE(surface.holdsPixels());
    EXPECT_EQ(surface.picture().width(), 20);

    // Asked for, the image is the background with the picture at its top left.
    QImage expected = filled(qRgb(255, 255, 255));
    QPainter(&expected).fillRect(0, 0, 20, 10, QColor(9, 8, 7));
    EXPECT_EQ(surface.image(), expected);
    EXPECT_TRUE(surface.holdsPixels());
}

TEST(SurfaceTest, AClearedSurfaceKeepsTheColourItWasClearedIn)
{
    Surface surface(QSize(60, 40), Qt::black);
    surface.setBackgroundColor(Qt::white);
    surface.clear();
    surface.setBackgroundColor(Qt::red);
    EXPECT_EQ(surface.image(), filled(qRgb(255, 255, 255)));
    // Drawn on, the pixels stay until the surface is cleared again.
    surface.image().setPixel(3, 4, qRgb(1, 2, 3));
    EXPECT_EQ(surface.image().pixel(3, 4), qRgb(1, 2, 3));
    surface.clear();
    EXPECT_EQ(surface.image(), filled(qRgb(255, 0, 0)));
}

TEST(SurfaceTest, APictureThatFillsItIsSharedUntilEitherIsDrawnOn)
{
    Surface surface(QSize(60, 40), Qt::black);
    const Picture picture = bitmapOf(qRgb(40, 50, 60));
    surface.assignPicture(picture);
    const Surface& seen = surface;
    EXPECT_EQ(seen.image().constBits(), picture.image.constBits());

    surface.image().setPixel(0, 0, qRgb(1, 1, 1));
    EXPECT_EQ(surface.image().pixel(0, 0), qRgb(1, 1, 1));
    EXPECT_EQ(surface.picture().image.pixel(0, 0), qRgb(40, 50, 60));
    EXPECT_EQ(picture.image, filled(qRgb(40, 50, 60)));
}

TEST(SurfaceTest, APictureThatDoesNotFillItIsNotShared)
{
    // Smaller than the surface, an icon with its own mask, or at a device
    // pixel ratio: each is laid on pixels of the surface's own.
    const struct
    {
        const char* name;
        Picture picture;
        qreal ratio;
    } cases[] = {
        {"smaller", bitmapOf(qRgb(1, 2, 3), QSize(59, 40)), 1.0},
        {"icon", Picture::icon(filled(qRgb(1, 2, 3)).convertToFormat(QImage::Format_ARGB32)), 1.0},
        {"ratio 2", bitmapOf(qRgb(1, 2, 3)), 2.0},
    };
    for (const auto& c : cases) {
        Surface surface(QSize(60, 40), Qt::black, c.ratio);
        surface.assignPicture(c.picture);
        EXPECT_NE(surface.image().constBits(), c.picture.image.constBits()) << c.name;
        EXPECT_EQ(surface.image().size(), QSize(60, 40) * c.ratio) << c.name;
        EXPECT_EQ(surface.image().pixel(0, 0), qRgb(1, 2, 3)) << c.name;
    }
}

TEST(SurfaceTest, ClearingOrAPictureThatDoesNotFillItRepaintsItsOwnPixelsWhereTheyAre)
{
    // The visible scene is cleared again and again: it keeps its memory.
    Surface surface(QSize(60, 40), Qt::black);
    const uchar* pixels = surface.image().constBits();
    surface.clear();
    EXPECT_EQ(surface.image().constBits(), pixels);
    surface.assignPicture(bitmapOf(qRgb(5, 6, 7), QSize(10, 10)));
    EXPECT_EQ(surface.image().constBits(), pixels);
    EXPECT_EQ(surface.image().pixel(9, 9), qRgb(5, 6, 7));
    EXPECT_EQ(surface.image().pixel(10, 10), qRgb(0, 0, 0));
}
