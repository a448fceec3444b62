// Full screen and the window scale on a 1920 x 1080 screen for a player who
// keeps to whole scales: the game window's content at scale 2, centred on
// black; clicks where things are seen; the dialogs over it at the same
// scale; Escape; the remembered view. (fit_screen_test.cpp has the full
// screen at the largest factor, whole or not.)

#include "platform/display/display_scale.h"
#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "screens/reader/view_frame.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/settings_dialog.h"
#include "view_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace lumieno::testing {
namespace {

// Pixel-exact blocks only, as the player keeps them in the store.
class WholeScaleTest : public ViewTest
{
protected:
    WholeScaleTest()
    {
        fixture.store().writeSetting(kApplication, kViewSection, kKeyWholeScale,
                                     QStringLiteral("1"));
        view.start();
    }
};

class FullScreenTest : public WholeScaleTest
{
protected:
    // Full screen on a page that waits, with the scene's test pattern.
    void openFullScreen(const QStringList& prologue)
    {
        openGameWindow(prologue);
        paintSceneTestPattern();
        press(*window, Qt::Key_F11);
        ASSERT_TRUE(window->isFullScreen());
    }
};

TEST_F(FullScreenTest, ContentIsAtScaleTwoCentredOnBlack)
{
    openFullScreen({QStringLiteral("8 1 アン,いち")});
    const QImage picture = shot(*window);
    ASSERT_EQ(picture.size(), QSize(1920, 1080));
    const QRect content = deviceRect(window->viewFrame().content());
    EXPECT_EQ(content.size(), QSize(1210, 1042));
    // Centred, to the pixel that whole logical pixels allow at scale 2.
    EXPECT_NEAR(content.x(), (1920 - 1210) / 2, 1);
    EXPECT_NEAR(content.y(), (1080 - 1042) / 2, 1);
    EXPECT_EQ(nonBlackOutside(picture, content), 0);
    EXPECT_EQ(sceneBlockMismatches(picture, 2), 0);
    EXPECT_EQ(readViewSettings(fixture.store()), (ViewSettings{1, true, true}));
}

TEST_F(FullScreenTest, ClicksLandWhereTheMarkerAndTheSceneAreSeen)
{
    openFullScreen({QStringLiteral("8 1 アン,いち"), QStringLiteral("8 1 アン,に")});
    const QPoint marker = centreOfColour(shot(*window), qRgb(33, 94, 218));
    ASSERT_TRUE(deviceRect(window->lbl_Next()).contains(marker));
    clickAtDevicePoint(*window, marker);
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    EXPECT_EQ(window->runner().currentLine(), 2);

    // A click on the scene opens the settings, centred over the content at
    // the same scale.
    const QRect scene = deviceRect(window->main());
    clickAtDevicePoint(*window, scene.center());
    auto* settings = qobject_cast<SettingsDialog*>(window->openDialog());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(deviceSize(*settings), QSize(600, 600));
    const QPoint contentCentre = deviceRect(window->viewFrame().content()).center();
    EXPECT_LE((deviceGeometry(*settings).center() - contentCentre).manhattanLength(), 4);
    settings->Command1().click();
    settle();
    EXPECT_EQ(window->openDialog(), nullptr);
}

TEST_F(FullScreenTest, NameDialogComesUpCentredOverTheContentAtTheSameScale)
{
    openFullScreen({QStringLiteral("8 1 アン,いち"), QStringLiteral("C,")});
    press(*window, Qt::Key_Return);
    auto* name = qobject_cast<NameEntryDialog*>(window->openDialog());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(deviceSize(*name), QSize(419, 49) * 2);
    const QPoint contentCentre = deviceRect(window->viewFrame().content()).center();
    EXPECT_LE((deviceGeometry(*name).center() - contentCentre).manhattanLength(), 4);
    name->Command2().click();
    settle();
}

TEST_F(FullScreenTest, NameDialogKeepsItsPlaceOverTheWindowAtANewScale)
{
    openGameWindow({QStringLiteral("8 1 アン,いち"), QStringLiteral("C,")});
    press(*window, Qt::Key_Return);
    auto* name = qobject_cast<NameEntryDialog*>(window->openDialog());
    ASSERT_NE(name, nullptr);
    press(*name, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(deviceSize(*name), QSize(419, 49) * 2);
    // 1600 twips across and 6500 down from the window's corner, at scale 2.
    const QPoint corner = window->frameGeometry().topLeft() * 2;
    EXPECT_EQ(name->frameGeometry().topLeft() * 2 - corner, QPoint(107, 433) * 2);
    name->Command2().click();
    settle();
}

TEST_F(FullScreenTest, EndingPanelIsWhereItIsSeen)
{
    fixture.state().CurrentChapter = 5;
    fixture.writeScenario(5, {QStringLiteral("8 1 アン,おわり")});
    openFullScreen({});
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    press(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->pic_end().isVisible(); }));
    const QPoint seen = deviceRect(window->pic_end()).center();
    QWindow* handle = window->windowHandle();
    const QPoint logical = (QPointF(seen) / handle->devicePixelRatio()).toPoint();
    QWidget* under = window->childAt(logical);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == &window->pic_end() || window->pic_end().isAncestorOf(under));
    // A click there opens nothing.
    clickAtDevicePoint(*window, seen);
    EXPECT_EQ(window->openDialog(), nullptr);
}

TEST_F(FullScreenTest, AltEnterTogglesAndNeverMovesAPageOnWhileEnterStillDoes)
{
    openGameWindow({QStringLiteral("8 1 アン,いち"), QStringLiteral("8 1 アン,に")});
    press(*window, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->runner().currentLine(), 1);
    press(*window, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->runner().currentLine(), 1);
    press(*window, Qt::Key_Return);
    EXPECT_EQ(window->runner().currentLine(), 2);
}

TEST_F(FullScreenTest, EscapeLeavesFullScreenForTheChosenScale)
{
    openGameWindow({QStringLiteral("8 1 アン,いち")});
    press(*window, Qt::Key_Escape); // windowed: the key is the page's as before
    EXPECT_FALSE(window->isFullScreen());
    press(*window, Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    press(*window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(deviceSize(*window), QSize(605, 521));
    EXPECT_EQ(window->viewFrame().content().pos(), QPoint(0, 0));
    EXPECT_EQ(display_scale::scale(), 1.0);
    EXPECT_EQ(readViewSettings(fixture.store()), (ViewSettings{1, false, true}));
    EXPECT_EQ(window->runner().currentLine(), 1);
}

TEST_F(FullScreenTest, ScaleThatDoesNotFitIsNotOffered)
{
    openGameWindow({QStringLiteral("8 1 アン,いち")});
    press(*window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(deviceSize(*window), QSize(1210, 1042));
    press(*window, Qt::Key_Equal, Qt::ControlModifier); // 1815 x 1563 would not fit
    EXPECT_EQ(deviceSize(*window), QSize(1210, 1042));
    EXPECT_EQ(readViewSettings(fixture.store()).scale, 2);
}

TEST_F(FullScreenTest, ATypedCharacterRepaintsOnlyItsCell)
{
    startTyping(QStringLiteral("8 1 アン,あいうえおかきくけこ"));
    press(*window, Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    fixture.host().runFor(3 * 50);
    settle();
    const QRect painted = paintsOfOneTypedCharacter();
    EXPECT_EQ(painted.x() % 16, 0);
    EXPECT_TRUE(painted.contains(QRect(painted.x(), 0, 16, 18)));
    EXPECT_TRUE(QRect(painted.x(), 0, 2 * 16, 18).contains(painted));
}

class RememberedViewTest : public WholeScaleTest
{
};

TEST_F(RememberedViewTest, RememberedFullScreenAndAScaleLoweredToFit)
{
    fixture.store().writeSetting(kApplication, kViewSection, kKeyScale, QStringLiteral("4"));
    fixture.store().writeSetting(kApplication, kViewSection, kKeyFullScreen, QStringLiteral("1"));
    view.start(); // as the program starts: the scale 4 would not fit
    EXPECT_EQ(view.settings(), (ViewSettings{2, true, true}));
    EXPECT_EQ(display_scale::scale(), 2.0);
    // Lowered for this screen, not written: a larger screen gets 4 back.
    EXPECT_EQ(fixture.store().readSetting(kApplication, kViewSection, kKeyScale, {}), "4");
    openGameWindow({QStringLiteral("8 1 アン,いち")});
    EXPECT_TRUE(window->isFullScreen());
    press(*window, Qt::Key_Escape);
    EXPECT_EQ(deviceSize(*window), QSize(1210, 1042));
}

// Full screen, a page gone back to is drawn as it was seen there: the
// scene's blocks and the text at the screen's resolution, to the pixel.
TEST_F(FullScreenTest, GoingBackShowsThePageAsItWasSeen)
{
    openGameWindow(kBackPageProlog);
    press(*window, Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    expectThePageGoneBackToAsSeen();
}

} // namespace
} // namespace lumieno::testing
