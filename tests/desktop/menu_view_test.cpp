// The reader's menu at the window's scale and full screen on a 1920 x 1080
// screen: drawn at the window's resolution (its title the same glyphs at
// twice the pixels, not the small ones enlarged), standing where it is seen
// in full screen with clicks landing on its entries there; its view entries
// (full screen, the scale) acting with the menu left open; and Escape
// closing the menu before it leaves full screen.

#include "platform/display/display_scale.h"
#include "platform/display/surface_view.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/view_frame.h"
#include "screens/widgets/menu_button.h"
#include "screens/widgets/menu_view.h"
#include "view_fixture.h"

#include <QTest>
#include <QWindow>

namespace lumieno::testing {
namespace {

using A = ReaderAction;

const QStringList kPages = {QStringLiteral("8 1 アン,いち"), QStringLiteral("8 1 アン,に")};

// Ink is whatever is darker than the panel's light background.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class MenuViewTest : public ViewTest
{
protected:
    MenuView& menuView() { return window->reader().menu().view(); }
    MenuButton& entry(ReaderAction action)
    {
        return menuView().button(window->reader().menu().indexOf(action));
    }
    // The menu's title, where the window's picture has it (device pixels).
    QRect titleRect()
    {
        const QRect shown = deviceRect(menuView());
        const qreal ratio = menuView().devicePixelRatioF();
        const QRect panel = menuView().panel();
        return QRect(shown.topLeft() +
                         (QPointF(panel.topLeft() + QPoint(14, 14)) * ratio).toPoint(),
                     (QSizeF(80, 30) * ratio).toSize());
    }
    // A click of a button at the middle of a widget, where the screen shows it.
    void clickWhereSeen(QWidget& widget, Qt::MouseButton button = Qt::LeftButton)
    {
        QWindow* handle = window->windowHandle();
        const QPoint device = deviceRect(widget).center();
        QTest::mouseClick(handle, button, Qt::NoModifier,
                          (QPointF(device) / handle->devicePixelRatio()).toPoint());
        settle();
    }
};

// Opened at 1x and scaled to 2 while open, the menu's title is the same
// glyphs twice as large, drawn at the new resolution.
TEST_F(MenuViewTest, AtScaleTwoTheMenuIsDrawnAtThatResolution)
{
    openGameWindow(kPages);
    press(*window, Qt::Key_Menu);
    ASSERT_TRUE(window->reader().menu().isOpen());
    const QImage small = shot(*window).copy(titleRect());
    const QRect smallInk = inkBox(small);
    ASSERT_FALSE(smallInk.isEmpty());

    scaleUpTo(2);
    ASSERT_TRUE(window->reader().menu().isOpen()) << "the scale keys pass the menu by";
    EXPECT_EQ(menuView().geometry(), window->viewFrame().content().rect());
    const QImage large = shot(*window).copy(titleRect());
    const QRect largeInk = inkBox(large);
    EXPECT_NEAR(largeInk.width(), 2 * smallInk.width(), 3);
    EXPECT_NEAR(largeInk.height(), 2 * smallInk.height(), 3);
    EXPECT_GT(mixedBlocks(large, 2), 20);
    const QImage enlarged = small.scaled(small.size() * 2);
    int differing = 0;
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x)
            differing += large.pixel(x, y) != enlarged.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differing, largeInk.width() * largeInk.height() / 10);
}

// Whole scales only: full screen at 2, the menu over the content where it
// is seen, its text at the screen's resolution; a click where an entry is
// seen chooses it. Escape closes the menu first, then leaves full screen.
class FullScreenMenuTest : public MenuViewTest
{
protected:
    FullScreenMenuTest()
    {
        fixture.store().writeSetting(kApplication, kViewSection, kKeyWholeScale,
                                     QStringLiteral("1"));
        view.start();
    }
};

TEST_F(FullScreenMenuTest, TheMenuStandsWhereItIsSeenAndEscapeClosesItFirst)
{
    openGameWindow(kPages);
    press(*window, Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    clickWhereSeen(window->main(), Qt::RightButton);
    ASSERT_TRUE(window->reader().menu().isOpen());
    const QRect content = deviceRect(window->viewFrame().content());
    EXPECT_EQ(deviceRect(menuView()), content);
    EXPECT_TRUE(entry(A::FullScreen).isChecked());
    const QImage picture = shot(*window);
    EXPECT_EQ(nonBlackOutside(picture, content), 0);
    EXPECT_GT(mixedBlocks(picture.copy(titleRect()), 2), 20);

    clickWhereSeen(entry(A::Close));
    EXPECT_FALSE(window->reader().menu().isOpen());
    EXPECT_TRUE(window->isFullScreen());

    press(*window, Qt::Key_Menu);
    ASSERT_TRUE(window->reader().menu().isOpen());
    press(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->reader().menu().isOpen());
    EXPECT_TRUE(window->isFullScreen());
    press(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->runner().currentLine(), 1);
}

// The view's entries act as their keys do and leave the menu open, showing
// full screen lit while it is on.
TEST_F(MenuViewTest, TheViewEntriesActAndTheMenuStaysOpen)
{
    openGameWindow(kPages);
    press(*window, Qt::Key_Menu);
    const struct
    {
        ReaderAction action;
        qreal scale;
    } steps[] = {{A::ScaleUp, 1.25}, {A::ScaleUp, 1.5}, {A::ScaleDown, 1.25}, {A::ScaleReset, 1}};
    for (const auto& step : steps) {
        QTest::mouseClick(&entry(step.action), Qt::LeftButton);
        settle();
        EXPECT_EQ(display_scale::scale(), step.scale) << infoOf(step.action).id.data();
        EXPECT_TRUE(window->reader().menu().isOpen());
    }
    QTest::mouseClick(&entry(A::FullScreen), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(entry(A::FullScreen).isChecked());
    QTest::mouseClick(&entry(A::FullScreen), Qt::LeftButton);
    settle();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(entry(A::FullScreen).isChecked());
    EXPECT_TRUE(window->reader().menu().isOpen());
    EXPECT_EQ(window->runner().currentLine(), 1);
}

} // namespace
} // namespace lumieno::testing
