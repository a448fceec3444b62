/*
 * Checks DrawTransparent pixel by pixel: which pixels of a picture reach a surface, where they
 * land, and which pixels of the scene must stay. The tests share one pattern: build a scene whose
 * colours tell positions apart, keep a deep copy of it, draw, then compare with colours worked out
 * from that copy. Bitmaps leave out the key colour, while icons go by their alpha. The placement
 * table is run once with the row kernel in use and again under each supported kernel, against a
 * plain model of the size rule.
 */
#include "present/draw_transparent.h"

#include "platform/display/surface.h"
#include "present/keyed_rows.h"
#include "support/case_name.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// qRgb sets alpha to 255, and pixels read from an RGB32 image have alpha 255 too, so the tests can
// compare whole QRgb values with the key.
const QRgb kKey = qRgb(255, 0, 128);

// Calls pixel with column and row, in that order. The default RGB32 has no alpha of its own;
// pictures made as icons ask for ARGB32, as their alpha is what masks them.
QImage makeImage(int width, int height, const std::function<QRgb(int, int)>& pixel,
                 QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

// Key pixels, colours one step from the key, black and a gradient.
QRgb spritePixel(int i, int j)
{
    // Along a row the five kinds repeat every five columns, and each row shifts them by two (7 %
    // 5), so the key lies scattered and makes up one pixel in five. The two near-key colours
    // differ from it by one step in one channel, so a comparison with any tolerance would wrongly
    // drop them. The gradient has blue 7 and can never be the key.
    switch ((i + j * 7) % 5) {
    case 0:
        return kKey;
    case 1:
        return qRgb(255, 0, 129);
    case 2:
        return qRgb(0, 0, 0);
    case 3:
        return qRgb(254, 0, 128);
    default:
        return qRgb(i % 256, j % 256, 7);
    }
}

QRgb scenePixel(int i, int j)
{
    // Green holds the column and blue the row, both modulo 256, so a scene pixel that moved shows
    // up. With red at 10 no scene pixel is the key, which lets the tests treat a key pixel in the
    // result as an error.
    return qRgb(10, i % 256, j % 256);
}

Surface makeScene(QSize size)
{
    Surface surface(size, Qt::black);
    // Replaces the surface's pixels through the reference and leaves its background colour as
    // constructed.
    surface.image() = makeImage(size.width(), size.height(), scenePixel);
    return surface;
}

// The result the drawing must have, worked out pixel by pixel from the size
// rule: working column c of the picture lands at x + c.
QImage expectedDrawing(const QImage& before, const QImage& picture, int x, int y, int width,
                       int height)
{
    // A deep copy, so the caller's picture of the scene before drawing stays untouched.
    QImage out = before.copy();
    const int w0 = picture.width();
    const int h0 = picture.height();
    // Clips to the scene and drops the key, comparing only the 24 colour bits so that alpha plays
    // no part. The loops below can therefore hand it positions off any edge.
    auto lay = [&](int dx, int dy, QRgb pixel) {
        if (dx >= 0 && dy >= 0 && dx < out.width() && dy < out.height() &&
            (pixel & 0xFFFFFF) != (kKey & 0xFFFFFF))
            out.setPixel(dx, dy, pixel);
    };
    for (int j = 0; j < h0; ++j) {
        if (width > 0 && height > 0) {
            // Only the picture's own size is modelled here.
            for (int i = 0; i < w0; ++i)
                lay(x + i, y + j, picture.pixel(i, j));
        } else if (width < 0) {
            // The picture is mirrored about its own width: column t of the stretched picture lands
            // at x + w0 - 1 - t, and no more than w0 columns are laid. For width -10 and a picture
            // 5 wide, t = 0 to 4 takes picture columns 0, 0, 1, 1, 2 and lays them from x + 4 down
            // to x. The height is not used.
            const int magnitude = -width;
            // Whole-number enlargements only: column t of the stretched
            // picture is column t * w0 / magnitude of the picture.
            for (int t = 0; t < magnitude && t < w0; ++t)
                lay(x + w0 - 1 - t, y + j, picture.pixel(t * w0 / magnitude, j));
        } else if (width > 0) {
            // A positive width without a positive height lays a single column: the picture's
            // column 0, at the place of its last one. For 5 x 4 at x = 0 that is scene column 4. A
            // width of zero reaches no branch and lays nothing.
            lay(x + w0 - 1, y + j, picture.pixel(0, j));
        }
    }
    return out;
}

// The first pixel where two images differ, for a readable failure.
std::string firstDifference(const QImage& actual, const QImage& expected)
{
    // Checked first, because the loops below read both images at the same positions. An empty
    // string means the images are alike, so callers compare the answer with "".
    if (actual.size() != expected.size())
        return "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16)
                    .toStdString();
    return {};
}

} // namespace

TEST(DrawTransparent, SpriteLeavesKeyPixelsOutAndCopiesEveryOtherPixelExactly)
{
    Surface scene = makeScene({600, 400});
    const QImage before = scene.image().copy();
    const Picture sprite = Picture::bitmap(makeImage(200, 400, spritePixel));

    DrawTransparent(scene, 200, 0, 200, 400, sprite, kKey);

    for (int j = 0; j < 400; ++j) {
        for (int x = 0; x < 600; ++x) {
            const bool inColumn = x >= 200 && x < 400;
            // Outside columns 200 to 399 the key stands for "nothing drawn", so the next line
            // expects the scene's old pixel there just as it does under a key pixel of the sprite.
            const QRgb picture = inColumn ? spritePixel(x - 200, j) : kKey;
            const QRgb expected = picture == kKey ? before.pixel(x, j) : picture;
            ASSERT_EQ(scene.image().pixel(x, j), expected) << "at " << x << ", " << j;
        }
    }
}

TEST(DrawTransparent, NegativeOwnWidthDrawsAnExactMirrorImage)
{
    Surface scene = makeScene({600, 400});
    const QImage before = scene.image().copy();
    const Picture sprite = Picture::bitmap(makeImage(200, 400, spritePixel));

    DrawTransparent(scene, 400, 0, -200, 400, sprite, kKey);

    for (int j = 0; j < 400; ++j) {
        for (int i = 0; i < 200; ++i) {
            const QRgb picture = spritePixel(i, j);
            // Picture column 0 lands at 599 and column 199 at 400: x stays the left edge of the
            // drawn area even though the width is negative.
            const int x = 400 + 199 - i;
            ASSERT_EQ(scene.image().pixel(x, j), picture == kKey ? before.pixel(x, j) : picture)
                << "picture column " << i << ", row " << j;
        }
    }
    // The mirror must not spill to the left of x, as it would if the negative width were measured
    // leftwards from 400.
    EXPECT_EQ(scene.image().copy(0, 0, 400, 400), before.copy(0, 0, 400, 400));
}

TEST(DrawTransparent, MirroredDrawingIgnoresTheHeightArgument)
{
    Surface scene = makeScene({200, 400});
    const QImage before = scene.image().copy();
    // The picture is 300 rows high but 400 are asked for. In one solid colour, any stretching
    // would fill rows 300 to 399 and show in the last check.
    const Picture sprite =
        Picture::bitmap(makeImage(200, 300, [](int, int) { return qRgb(1, 2, 3); }));

    DrawTransparent(scene, 0, 0, -200, 400, sprite, kKey);

    for (int j = 0; j < 300; ++j)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(scene.image().pixel(x, j), qRgb(1, 2, 3)) << x << ", " << j;
    EXPECT_EQ(scene.image().copy(0, 300, 200, 100), before.copy(0, 300, 200, 100));
}

TEST(DrawTransparent, OverlayOfAnotherSizeIsStretchedBeforeTheKeyApplies)
{
    // Three by two blocks, one of them the key; the scene is larger than the
    // requested 600 x 400 so that anything drawn past it would show.
    const QRgb blocks[2][3] = {{qRgb(200, 0, 0), kKey, qRgb(0, 200, 0)},
                               {qRgb(0, 0, 200), qRgb(255, 0, 129), qRgb(0, 0, 0)}};
    // The lambda swaps the indices, since blocks is laid out by row first and makeImage passes the
    // column first.
    const Picture overlay =
        Picture::bitmap(makeImage(3, 2, [&](int i, int j) { return blocks[j][i]; }));
    Surface scene = makeScene({620, 420});
    const QImage before = scene.image().copy();

    DrawTransparent(scene, 0, 0, 600, 400, overlay, kKey);

    for (int j = 0; j < 420; ++j) {
        for (int x = 0; x < 620; ++x) {
            const bool inside = x < 600 && j < 400;
            // Each block grows to 200 x 200, so (250, 50) falls in blocks[0][1], the key, and
            // shows the scene. Exact equality up to the block borders rules out smoothing: blended
            // colours there would match neither neighbour, and a blend with the key would no
            // longer be recognised as the key.
            const QRgb picture = inside ? blocks[j / 200][x / 200] : kKey;
            ASSERT_EQ(scene.image().pixel(x, j), picture == kKey ? before.pixel(x, j) : picture)
                << x << ", " << j;
        }
    }
}

TEST(DrawTransparent, StretchedKeyStaysExactFromAnOddSize)
{
    // 320 x 200 to 600 x 400 is no whole-number factor: every pixel of the
    // result is either the scene or a non-key colour of the picture.
    const Picture overlay = Picture::bitmap(makeImage(320, 200, spritePixel));
    Surface scene = makeScene({600, 400});
    const QImage before = scene.image().copy();

    DrawTransparent(scene, 0, 0, 600, 400, overlay, kKey);

    int kept = 0;
    for (int j = 0; j < 400; ++j) {
        for (int x = 0; x < 600; ++x) {
            const QRgb pixel = scene.image().pixel(x, j);
            // A key pixel in the result can only have come from the picture, as the scene holds
            // none.
            ASSERT_NE(pixel, kKey);
            if (pixel == before.pixel(x, j))
                ++kept;
        }
    }
    // About a fifth of the picture is the key.
    EXPECT_GT(kept, 600 * 400 / 8);
    // Of 240000 pixels a fifth is 48000, and the bounds are 30000 and 80000. They are loose
    // because the uneven stretch repeats some columns more often than others, and a picture pixel
    // may happen to equal the scene's. Smoothing would blend most key pixels away and push the
    // count under the lower bound.
    EXPECT_LT(kept, 600 * 400 / 3);
}

// One call's position and size, as passed to DrawTransparent. A negative width asks for a mirrored
// drawing, for which the height is ignored.
struct PlacementCase
{
    const char* name;
    int x;
    int y;
    int width;
    int height;
};

class DrawTransparentPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(DrawTransparentPlacement, MatchesTheSizeRuleAndClipsAtTheEdges)
{
    const PlacementCase& c = GetParam();
    // Pixels that are not the key all have different colours, with red telling the column and
    // green the row, so a shifted or mirrored drawing cannot pass for the right one.
    const QImage pictureImage = makeImage(5, 4, [](int i, int j) {
        return (i + j) % 3 == 0 ? kKey : qRgb(40 * i + 1, 50 * j + 1, 99);
    });
    Surface scene = makeScene({8, 6});
    const QImage before = scene.image().copy();

    DrawTransparent(scene, c.x, c.y, c.width, c.height, Picture::bitmap(pictureImage), kKey);

    const QImage expected = expectedDrawing(before, pictureImage, c.x, c.y, c.width, c.height);
    EXPECT_EQ(firstDifference(scene.image(), expected), "");
}

// Meant for a 5 x 4 picture on an 8 x 6 scene. Cases with both sizes positive must keep the
// picture's own size, and those that widen must do so by a whole factor, because expectedDrawing
// models nothing else. At x = -2, y = -3 only picture columns 2 to 4 of the last row remain, at
// the top left corner. The mirrored cases give heights of 4, 0 and 77 to show that the height has
// no effect.
const PlacementCase kPlacements[] = {PlacementCase{"inside", 1, 1, 5, 4},
                                     PlacementCase{"pastLeftAndTop", -2, -3, 5, 4},
                                     PlacementCase{"pastRightAndBottom", 5, 4, 5, 4},
                                     PlacementCase{"whollyOutside", 8, 0, 5, 4},
                                     PlacementCase{"whollyAbove", 0, -4, 5, 4},
                                     PlacementCase{"mirrored", 2, 1, -5, 4},
                                     PlacementCase{"mirroredPastRight", 6, 0, -5, 0},
                                     PlacementCase{"mirroredPastLeft", -3, 3, -5, 77},
                                     PlacementCase{"widerLeftwards", 1, 0, -10, 0},
                                     PlacementCase{"positiveWidthNoHeight", 0, 0, 5, 0},
                                     PlacementCase{"zeroWidth", 0, 0, 0, 4}};

INSTANTIATE_TEST_SUITE_P(Cases, DrawTransparentPlacement, ::testing::ValuesIn(kPlacements),
                         CaseName());

// Every kernel the processor runs draws the fixtures alike: the sprite plain
// and mirrored, and a picture wide enough for whole vectors and a rest, at
// every placement above.
TEST(DrawTransparent, EveryRowKernelDrawsEveryFixtureTheSame)
{
    // Read before the loop selects other kernels, so that the one in use can be put back at the
    // end.
    const KeyedKernel fastest = keyedKernel();
    const Picture sprite = Picture::bitmap(makeImage(200, 400, spritePixel));
    const QImage wide = makeImage(40, 4, spritePixel);
    for (const KeyedKernel kernel : supportedKeyedKernels()) {
        useKeyedKernel(kernel);
        const char* name = keyedKernelName(kernel);
        // Plain at columns 200 to 399, then mirrored onto the same columns.
        for (const int width : {200, -200}) {
            Surface scene = makeScene({600, 400});
            const QImage before = scene.image().copy();
            DrawTransparent(scene, 200, 0, width, 400, sprite, kKey);
            EXPECT_EQ(firstDifference(scene.image(),
                                      expectedDrawing(before, sprite.image, 200, 0, width, 400)),
                      "")
                << name << ", width " << width;
        }
        for (const PlacementCase& c : kPlacements) {
            // The placements are laid out for a picture of 5 x 4 on 8 x 6:
            // here eight times as wide.
            const int x = c.x * 8;
            // Only x and the width are scaled, since the wide picture still has 4 rows and the
            // scene 6. The cases keep their meaning: "inside" becomes width 40, the picture's own,
            // and "widerLeftwards" becomes -80, still twice the picture.
            const int width = c.width * 8;
            Surface scene = makeScene({64, 6});
            const QImage before = scene.image().copy();
            DrawTransparent(scene, x, c.y, width, c.height, Picture::bitmap(wide), kKey);
            EXPECT_EQ(firstDifference(scene.image(),
                                      expectedDrawing(before, wide, x, c.y, width, c.height)),
                      "")
                << name << ", " << c.name;
        }
    }
    // The chosen kernel outlasts this test, so it is set back for whatever runs next. The checks
    // above are EXPECT, not ASSERT, because an ASSERT would return at a failure and skip this
    // line.
    useKeyedKernel(fastest);
}

TEST(DrawTransparent, IconUsesItsOwnMaskAndDrawsKeyColouredPixels)
{
    // Transparent corners, a key-coloured centre, opaque colours elsewhere.
    const QImage iconImage = makeImage(
        4, 4,
        [](int i, int j) {
            // Transparent black in the corners: if the alpha were ignored, black would be drawn
            // there.
            if ((i == 0 || i == 3) && (j == 0 || j == 3))
                return qRgba(0, 0, 0, 0);
            if ((i == 1 || i == 2) && (j == 1 || j == 2))
                return kKey;
            // One side differs, so a mirror image would show.
            return i == 3 ? qRgb(200, 10, 10) : qRgb(90, 90, 90);
        },
        QImage::Format_ARGB32);
    // Neither width resizes or mirrors an icon: with 0 and with -4 it is drawn at its own 4 x 4,
    // the right way round.
    for (const int width : {0, -4}) {
        Surface scene = makeScene({8, 8});
        const QImage before = scene.image().copy();

        DrawTransparent(scene, 2, 3, width, 4, Picture::icon(iconImage), kKey);

        for (int j = 0; j < 8; ++j) {
            for (int x = 0; x < 8; ++x) {
                const int i = x - 2;
                const int r = j - 3;
                const bool covered = i >= 0 && i < 4 && r >= 0 && r < 4;
                // Testing covered first keeps pixel() from being asked for a position outside the
                // icon.
                const QRgb expected = covered && qAlpha(iconImage.pixel(i, r)) == 255
                                          ? iconImage.pixel(i, r)
                                          : before.pixel(x, j);
                ASSERT_EQ(scene.image().pixel(x, j), expected)
                    << "width " << width << " at " << x << ", " << j;
            }
        }
    }
}

TEST(DrawTransparent, IconIsResizedWhenBothSizesAreGiven)
{
    // One opaque colour throughout, so the check is about the area covered, not about which icon
    // pixel is taken where.
    const Picture icon = Picture::icon(makeImage(
        4, 4, [](int, int) { return qRgb(20, 30, 40); }, QImage::Format_ARGB32));
    Surface scene = makeScene({12, 12});
    const QImage before = scene.image().copy();

    DrawTransparent(scene, 1, 2, 8, 6, icon, kKey);

    for (int j = 0; j < 12; ++j)
        for (int x = 0; x < 12; ++x) {
            // 8 x 6 from (1, 2) covers columns 1 to 8 and rows 2 to 7.
            const bool covered = x >= 1 && x < 9 && j >= 2 && j < 8;
            ASSERT_EQ(scene.image().pixel(x, j), covered ? qRgb(20, 30, 40) : before.pixel(x, j))
                << x << ", " << j;
        }
}

TEST(DrawTransparent, EmptyPictureDrawsNothing)
{
    Surface scene = makeScene({8, 6});
    const QImage before = scene.image().copy();

    // Three ways of having nothing to draw: a default picture, a bitmap whose image is null, and a
    // picture of kind None although it holds an image.
    DrawTransparent(scene, 0, 0, 8, 6, Picture(), kKey);
    DrawTransparent(scene, 0, 0, 8, 6, Picture{PictureKind::Bitmap, QImage()}, kKey);
    DrawTransparent(scene, 0, 0, 0, 0,
                    Picture{PictureKind::None, QImage(8, 6, QImage::Format_RGB32)}, kKey);

    EXPECT_EQ(scene.image(), before);
}

TEST(DrawTransparent, LeavesTheDestinationBackgroundColourAlone)
{
    Surface scene(QSize(8, 6), QColor(12, 34, 56));
    const Picture picture = Picture::bitmap(makeImage(5, 4, spritePixel));
    const Picture icon = Picture::icon(makeImage(
        2, 2, [](int, int) { return qRgba(1, 2, 3, 255); }, QImage::Format_ARGB32));

    // A plain bitmap, a mirrored bitmap and an icon, as each of them is drawn by a different rule.
    DrawTransparent(scene, 0, 0, 5, 4, picture, kKey);
    DrawTransparent(scene, 0, 0, -5, 0, picture, kKey);
    DrawTransparent(scene, 0, 0, 0, 0, icon, kKey);

    EXPECT_EQ(scene.backgroundColor(), QColor(12, 34, 56));
}

TEST(DrawTransparent, DrawsAtTheDestinationsDevicePixelRatio)
{
    Surface scene(QSize(4, 4), Qt::white, 2.0);
    const Picture picture = Picture::bitmap(
        makeImage(2, 2, [](int i, int j) { return i == 1 && j == 1 ? kKey : qRgb(9, 9, 9); }));

    // Position and size are in logical units. At a ratio of 2 the picture covers device pixels 2
    // to 5 both ways, two by two for each of its pixels.
    DrawTransparent(scene, 1, 1, 2, 2, picture, kKey);

    // Stops here if the image is not 8 x 8, before the loop reads pixels at those positions.
    ASSERT_EQ(scene.image().size(), QSize(8, 8));
    for (int j = 0; j < 8; ++j)
        for (int x = 0; x < 8; ++x) {
            // The key pixel at (1, 1) of the picture becomes device pixels 4 and 5 in both
            // directions, which stay white.
            const bool drawn = x >= 2 && x < 6 && j >= 2 && j < 6 && !(x >= 4 && j >= 4);
            ASSERT_EQ(scene.image().pixel(x, j), drawn ? qRgb(9, 9, 9) : qRgb(255, 255, 255))
                << x << ", " << j;
        }
}
