// The window scale on a 3840 x 2160 screen, where the game window fits at
// every scale from 1 to 4: the view keys from any window through the scales
// 1, 1.25, 1.5, 2, 3 and 4, the scene's pixels as exact blocks at a whole
// scale, the text drawn at the scale, typing that goes on at a new scale, and
// a typed character repainting only its cell.

#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "platform/host/timer.h"
#include "present/message_window.h"
#include "screens/reader/view_frame.h"
#include "screens/windows/profile_page.h"
#include "support/case_name.h"
#include "view_fixture.h"

#include <QApplication>
#include <QWindow>
#include <vector>

namespace lumieno::testing {
namespace {

// Ink is anything the text colour touched on the white text box.
QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class ViewScaleTest : public ViewTest
{
};

struct KeyPress
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

struct ScaleCase
{
    const char* name;
    std::vector<KeyPress> keys;
    qreal scale;
    bool wholeOnly = false;
};

const KeyPress kPlus{Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier};
const KeyPress kEqual{Qt::Key_Equal, Qt::ControlModifier};
const KeyPress kKeypadPlus{Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier};
const KeyPress kMinus{Qt::Key_Minus, Qt::ControlModifier};
const KeyPress kZero{Qt::Key_0, Qt::ControlModifier};

class ScaleKeys : public ViewTest, public ::testing::WithParamInterface<ScaleCase>
{
};

// Every window of the program takes the scale at once, whichever has the
// focus; the game window is 605 x 521 pixels at scale 1.
TEST_P(ScaleKeys, EveryWindowTakesTheScaleFromWhicheverWindowHasTheFocus)
{
    if (GetParam().wholeOnly) {
        fixture.store().writeSetting(kApplication, kViewSection, kKeyWholeScale,
                                     QStringLiteral("1"));
        view.start();
    }
    openGameWindow({QStringLiteral("8 1 ,一")});
    ProfilePage profile(fixture.host());
    profile.show();
    bool toProfile = false;
    for (const KeyPress& key : GetParam().keys) {
        press(toProfile ? static_cast<QWidget&>(profile) : *window, key.key, key.modifiers);
        toProfile = !toProfile;
    }
    const qreal scale = GetParam().scale;
    EXPECT_EQ(deviceSize(*window), QSize(605, 521) * scale);
    EXPECT_EQ(deviceSize(profile), QSize(400, 500) * scale);
    EXPECT_EQ(window->size(), QSize(605, 521)); // the layout is the same
    EXPECT_EQ(fixture.host().failures(), QStringList());
    EXPECT_EQ(readViewSettings(fixture.store()).scale, scale);
    // The keys never reached the page.
    EXPECT_EQ(window->runner().currentLine(), 1);
    profile.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScaleKeys,
    ::testing::Values(
        ScaleCase{"CtrlPlus", {kPlus}, 1.25}, ScaleCase{"CtrlEqual", {kEqual}, 1.25},
        ScaleCase{"KeypadPlus", {kKeypadPlus}, 1.25}, ScaleCase{"TwoUps", {kPlus, kEqual}, 1.5},
        ScaleCase{"ThreeUps", {kPlus, kEqual, kPlus}, 2},
        ScaleCase{"FourUps", {kPlus, kEqual, kPlus, kPlus}, 3},
        ScaleCase{"NoScaleAboveFour", {kPlus, kPlus, kPlus, kPlus, kPlus, kPlus, kPlus}, 4},
        ScaleCase{"UpUpDown", {kPlus, kPlus, kMinus}, 1.25},
        ScaleCase{"DownFromTwoToOneAndAHalf", {kPlus, kPlus, kPlus, kMinus}, 1.5},
        ScaleCase{"NoScaleBelowOne", {kMinus, kMinus}, 1},
        ScaleCase{"ZeroGoesBackToOne", {kPlus, kPlus, kPlus, kZero}, 1},
        ScaleCase{
            "PlusWithAltIsNoViewKey", {{Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier}}, 1},
        // Kept to whole scales, the steps are 1, 2, 3 and 4.
        ScaleCase{"WholeOnlyPlus", {kPlus}, 2, true},
        ScaleCase{"WholeOnlyUpUpDown", {kPlus, kPlus, kMinus}, 2, true}),
    CaseName());

class AtScale : public ViewTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(AtScale, ScenePixelsAreExactBlocksAndTextIsDrawnAtTheScale)
{
    const int scale = GetParam();
    openGameWindow({QStringLiteral("8 1 アン,漢字のテスト")});
    paintSceneTestPattern();
    const QImage before = shot(*window);
    const QRect cell1(deviceRect(window->msg1()).topLeft(), QSize(16, 18));
    const QImage small = before.copy(cell1);

    scaleUpTo(scale);
    const QImage after = shot(*window);
    ASSERT_EQ(after.size(), QSize(605, 521) * scale);

    // Every scene pixel is a block of scale x scale pixels of its own colour.
    EXPECT_EQ(sceneBlockMismatches(after, scale), 0);

    // The full-width glyph of the first cell: the same glyph at the scale,
    // drawn at that resolution, not the small one enlarged.
    const QRect cellK(deviceRect(window->msg1()).topLeft(), QSize(16, 18) * scale);
    const QImage large = after.copy(cellK);
    const QRect smallInk = inkBox(small, small.rect());
    const QRect largeInk = inkBox(large, large.rect());
    ASSERT_FALSE(smallInk.isEmpty());
    EXPECT_NEAR(largeInk.width(), scale * smallInk.width(), scale + 1);
    EXPECT_NEAR(largeInk.height(), scale * smallInk.height(), scale + 1);
    const QImage enlarged =
        small.scaled(small.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differing = 0;
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x)
            differing += large.pixel(x, y) != enlarged.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differing, largeInk.width() * largeInk.height() / 10);
    EXPECT_GT(mixedBlocks(large, scale), 10);
}

INSTANTIATE_TEST_SUITE_P(Scales, AtScale, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& scale) {
                             return "Scale" + std::to_string(scale.param);
                         });

// A page half typed when the scale changes goes on typing at the new scale,
// and ends exactly as the same page typed at that scale from the start.
TEST_F(ViewScaleTest, PageTypedAcrossAScaleChangeEndsAsIfTypedAtTheNewScale)
{
    const QString page = QStringLiteral("1 アン,あいうえおかきくけこ,さしすせそ");
    fixture.state().MessageSpeed = 0; // 50 ms a character
    fixture.writeScenario(0, {QStringLiteral("8 ") + page});
    window = std::make_unique<GameWindow>(context);
    window->load();
    window->show();
    fixture.host().runFor(100 + 6 * 50);
    ASSERT_FALSE(waiting());
    scaleUpTo(2);
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    const QImage& typed = window->msg1().surface().image();
    ASSERT_EQ(typed.devicePixelRatio(), 2.0);

    MessageWindow reference(fixture.host(), fixture.state(), 2.0);
    reference.ShowMessage(page);
    fixture.host().runUntil([&] { return !reference.isTyping(); });
    EXPECT_TRUE(typed == reference.textBox().image());
}

TEST_F(ViewScaleTest, ATypedCharacterAtScaleFourRepaintsOnlyItsCell)
{
    startTyping(QStringLiteral("8 1 アン,あいうえおかきくけこ"));
    scaleUpTo(4);
    ASSERT_EQ(deviceSize(*window), QSize(2420, 2084));
    fixture.host().runFor(3 * 50);
    settle();
    const QRect painted = paintsOfOneTypedCharacter();
    // The character's cell on the first line (and no more than the next
    // cell, where a glyph may reach).
    EXPECT_EQ(painted.x() % 16, 0);
    EXPECT_GE(painted.x(), 16);
    EXPECT_TRUE(painted.contains(QRect(painted.x(), 0, 16, 18)));
    EXPECT_TRUE(QRect(painted.x(), 0, 2 * 16, 18).contains(painted))
        << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();
}

// At a scale, a page gone back to is drawn as it was seen there: the
// text at the new resolution, the window to the pixel.
TEST_F(ViewScaleTest, GoingBackShowsThePageAsItWasSeenAtTheScale)
{
    openGameWindow(kBackPageProlog);
    scaleUpTo(2);
    expectThePageGoneBackToAsSeen();
}

} // namespace
} // namespace lumieno::testing
