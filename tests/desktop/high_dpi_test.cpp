// The game window on a high-DPI screen: the text box is drawn at the screen's
// resolution, not scaled up from a low-resolution image, and the scene's
// pictures are enlarged without blending their colour-key edges.

#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "present/message_window.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "support/game_fixture.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace lumieno {
namespace {

using testing::GameFixture;

// Ink is anything the text colour touched on the white text box.
bool isInk(QRgb pixel)
{
    return (pixel & 0xFFFFFF) != 0xFFFFFF;
}

// The smallest rectangle of ink inside an area of the image (device pixels).
QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int inkOutside(const QImage& image, const QList<QRect>& areas)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            bool inside = false;
            for (const QRect& area : areas)
                inside = inside || area.contains(x, y);
            if (!inside && isInk(image.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

// A game window over simulated time whose text surfaces use the given ratio;
// the page "AB" / "C" is typed at the fastest speed.
struct TypedPage
{
    explicit TypedPage(qreal ratio)
    {
        context.textPixelRatio = ratio;
        window = std::make_unique<GameWindow>(context);
        fixture.state().MessageSpeed = 3;
        window->runner().messages().ShowMessage(QStringLiteral("1,Ann,AB,C"));
        // The page types on the next turns of the event loop.
        fixture.host().runFor(0);
    }
    const QImage& image() const { return window->msg1().surface().image(); }

    GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    std::unique_ptr<GameWindow> window;
};

TEST(HighDpi, TextBoxImageHasTwiceThePixelsAtRatioTwo)
{
    GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    context.textPixelRatio = 2;
    GameWindow window(context);

    const Surface& textBox = window.msg1().surface();
    EXPECT_EQ(textBox.size(), QSize(569, 81)); // the layout keeps its logical size
    EXPECT_EQ(textBox.image().size(), QSize(1138, 162));
    EXPECT_EQ(textBox.image().devicePixelRatio(), 2.0);
    EXPECT_EQ(window.msg1().size(), QSize(569, 81));
    EXPECT_EQ(window.size(), QSize(605, 521));
}

class TypedText : public ::testing::TestWithParam<int>
{
};

TEST_P(TypedText, InkStandsInTheCellsScaledByTheRatio)
{
    const int ratio = GetParam();
    TypedPage page(ratio);
    const QImage& image = page.image();
    ASSERT_EQ(image.size(), QSize(569, 81) * ratio);

    // 16-pixel cells, 18-pixel lines, in logical pixels.
    const QRect cellA(0, 0, 16 * ratio, 18 * ratio);
    const QRect cellB(16 * ratio, 0, 16 * ratio, 18 * ratio);
    const QRect cellC(0, 18 * ratio, 16 * ratio, 18 * ratio);
    EXPECT_FALSE(inkBox(image, cellA).isEmpty());
    EXPECT_FALSE(inkBox(image, cellB).isEmpty());
    EXPECT_FALSE(inkBox(image, cellC).isEmpty());
    EXPECT_EQ(inkOutside(image, {cellA, cellB, cellC}), 0);
}

INSTANTIATE_TEST_SUITE_P(Ratios, TypedText, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& ratio) {
                             return "Ratio" + std::to_string(ratio.param);
                         });

TEST(HighDpi, GlyphsAtRatioTwoAreTwiceAsLargeAndDrawnAtFullResolution)
{
    TypedPage low(1);
    TypedPage high(2);

    for (const QRect& cell : {QRect(0, 0, 16, 18), QRect(16, 0, 16, 18), QRect(0, 18, 16, 18)}) {
        const QRect small = inkBox(low.image(), cell);
        const QRect large = inkBox(high.image(), QRect(cell.topLeft() * 2, cell.size() * 2));
        ASSERT_FALSE(small.isEmpty());
        ASSERT_FALSE(large.isEmpty());
        // The same glyph at twice the size, give or take the rounding of its
        // outline at each resolution.
        EXPECT_NEAR(large.left(), 2 * small.left(), 2);
        EXPECT_NEAR(large.top(), 2 * small.top(), 2);
        EXPECT_NEAR(large.width(), 2 * small.width(), 3);
        EXPECT_NEAR(large.height(), 2 * small.height(), 3);
    }

    // An image scaled up from the low-resolution one would consist of 2 x 2
    // blocks of one colour; text drawn at the full resolution does not.
    const QImage& image = high.image();
    int mixedBlocks = 0;
    for (int y = 0; y + 1 < 36 * 2; y += 2) {
        for (int x = 0; x + 1 < 32 * 2; x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first ||
                image.pixel(x + 1, y + 1) != first)
                ++mixedBlocks;
        }
    }
    EXPECT_GT(mixedBlocks, 0);
}

TEST(HighDpi, ScenePixelsAreEnlargedWithoutBlending)
{
    GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    GameWindow window(context);

    // Vertical stripes one pixel wide in the colour key and black: any
    // smoothing would mix them into colours of neither.
    const QRgb key = qRgb(255, 0, 128);
    const QRgb black = qRgb(0, 0, 0);
    QImage& scene = window.main().surface().image();
    ASSERT_EQ(scene.devicePixelRatio(), 1.0);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x)
            scene.setPixel(x, y, (x % 2) ? key : black);
    }

    SurfaceView& view = window.main();
    QImage screen(view.size() * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    view.render(&screen);

    QSet<QRgb> colours;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x)
            colours.insert(screen.pixel(x, y) | 0xFF000000);
    }
    EXPECT_EQ(colours, (QSet<QRgb>{key, black}));
    // Each scene pixel became a 2 x 2 block at its doubled position.
    for (int x = 0; x < 8; ++x) {
        const QRgb expected = (x % 2) ? key : black;
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy)
                EXPECT_EQ(screen.pixel(2 * x + dx, 10 + dy) | 0xFF000000, expected)
                    << "scene x " << x;
        }
    }
}

} // namespace
} // namespace lumieno
