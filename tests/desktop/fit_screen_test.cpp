// Full screen at the largest factor that fits, whole or not, on the screen
// this test program is given (LUMIENO_FIT_SCREEN, one of the table's): the
// content fills the screen's height (or width), centred on black; the scene
// is scaled smoothly and the text drawn at the screen's own resolution;
// clicks land where things are seen; the dialogs come up at the same factor;
// a player who keeps to whole scales gets exact blocks at the largest whole
// factor; and windowed, Ctrl and + goes as far as the window fits.

#include "platform/display/display_scale.h"
#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "screens/reader/view_frame.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/settings_dialog.h"
#include "support/case_name.h"
#include "view_fixture.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <vector>

namespace lumieno::testing {
namespace {

struct FitScreen
{
    const char* name;
    QSize screen;
    // Device pixels per pixel of the 605 x 521 content, and its size.
    double factor;
    QSize content;
    // The same for a player who keeps to whole scales.
    int wholeFactor;
    // The largest window scale Ctrl and + reaches (no window frame here).
    qreal largestWindowScale;
};

const FitScreen kScreens[] = {
    {"Handheld1280x800", {1280, 800}, 800.0 / 521, {929, 800}, 1, 1.5},
    {"Laptop1366x768", {1366, 768}, 768.0 / 521, {892, 768}, 1, 1.25},
    {"FullHd1920x1080", {1920, 1080}, 1080.0 / 521, {1254, 1080}, 2, 2},
    {"Qhd2560x1440", {2560, 1440}, 1440.0 / 521, {1672, 1440}, 2, 2},
    {"Uhd3840x2160", {3840, 2160}, 2160.0 / 521, {2508, 2160}, 4, 4},
};

// The row of the screen this program was built for.
std::vector<FitScreen> thisScreen()
{
    std::vector<FitScreen> found;
    for (const FitScreen& screen : kScreens) {
        if (QByteArray(LUMIENO_FIT_SCREEN) == QByteArray::number(screen.screen.width()) + 'x' +
                                                  QByteArray::number(screen.screen.height()))
            found.push_back(screen);
    }
    return found;
}

// The smallest rectangle holding every pixel that is not black.
QRect nonBlackBox(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class FitScreenTest : public ViewTest, public ::testing::WithParamInterface<FitScreen>
{
protected:
    void SetUp() override
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        ASSERT_EQ(screen, GetParam().screen) << "the test program is given the wrong screen";
    }

    // Full screen on a page that waits, over a white scene.
    void openFullScreen(QStringList prologue)
    {
        prologue.prepend(QStringLiteral("3 0"));
        openGameWindow(prologue);
        press(*window, Qt::Key_F11);
        ASSERT_TRUE(window->isFullScreen());
        // The balloon marker has pixels of the next-marker's blue.
        window->huki().hide();
    }

    QRect seen(const QWidget& widget) const { return deviceRect(widget); }
};

TEST_P(FitScreenTest, ContentFillsTheScreenAtTheLargestFactorCentredOnBlack)
{
    const FitScreen& screen = GetParam();
    openFullScreen({QStringLiteral("8 1 アン,いち")});
    EXPECT_DOUBLE_EQ(display_scale::scale(), screen.factor);
    // The window's logical size is rounded: its picture may reach a pixel
    // past the screen's edge or stop a pixel short of it, where the content
    // never is.
    const QImage whole = shot(*window);
    ASSERT_GE(whole.width(), screen.screen.width() - 1);
    ASSERT_GE(whole.height(), screen.screen.height() - 1);
    const QImage picture = whole.copy(QRect(QPoint(), screen.screen));
    if (!qEnvironmentVariableIsEmpty("LUMIENO_TEST_SHOTS"))
        picture.save(qEnvironmentVariable("LUMIENO_TEST_SHOTS") + "/fit-" + screen.name + ".png");

    // What is not black is the content: as high as the screen (or as wide),
    // to the pixel, and centred.
    const QRect content = nonBlackBox(picture);
    EXPECT_EQ(content.height(), screen.content.height());
    EXPECT_NEAR(content.width(), screen.content.width(), 1);
    // Centred to what whole logical pixels allow: half a logical pixel, and
    // one for the rounding of the window's size.
    const double centring = screen.factor / 2 + 1;
    EXPECT_NEAR(content.left(), (screen.screen.width() - content.width()) / 2.0, centring);
    EXPECT_NEAR(content.top(), (screen.screen.height() - content.height()) / 2.0, centring);
    EXPECT_LE((seen(window->viewFrame().content()).topLeft() - content.topLeft()).manhattanLength(),
              2);
    // No seam of black in the white scene or the text box, nor at their
    // last rows and columns.
    for (const QWidget* area :
         {static_cast<QWidget*>(&window->main()), static_cast<QWidget*>(&window->msg1())}) {
        const QRect inside = seen(*area) & content;
        int black = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                black += (picture.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
        }
        EXPECT_EQ(black, 0) << area->metaObject()->className();
    }
    EXPECT_EQ(readViewSettings(fixture.store()), (ViewSettings{1, true}));
}

TEST_P(FitScreenTest, SceneIsScaledSmoothlyAndTextIsDrawnAtTheScreensResolution)
{
    const FitScreen& screen = GetParam();
    openFullScreen({QStringLiteral("8 1 アン,漢字のテスト")});
    // Columns of one pixel, black and white by turns: enlarged by a fraction
    // without smoothing they would come out one or two pixels wide, in pure
    // black and white.
    Surface& scene = window->main().surface();
    for (int y = 0; y < scene.image().height(); ++y) {
        for (int x = 0; x < scene.image().width(); ++x)
            scene.image().setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    scene.refresh();
    window->huki().hide();
    const QImage picture = shot(*window);
    const QRect sceneArea = seen(window->main()).adjusted(4, 4, -4, -4);
    int pure = 0;
    int sum = 0;
    const int row = sceneArea.center().y();
    for (int x = sceneArea.left(); x <= sceneArea.right(); ++x) {
        const int grey = qGray(picture.pixel(x, row));
        pure += grey == 0 || grey == 255 ? 1 : 0;
        sum += grey;
    }
    EXPECT_LT(pure, sceneArea.width() / 4);
    // The picture keeps its brightness.
    EXPECT_NEAR(double(sum) / sceneArea.width(), 127.5, 12);

    // The text box is drawn at the factor, and reaches the screen pixel for
    // pixel.
    const QImage& typed = window->msg1().surface().image();
    EXPECT_NEAR(typed.devicePixelRatio(), screen.factor, 1e-4);
    const QRect box = seen(window->msg1());
    int best = -1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int same = 0;
            const QRect compared =
                QRect(0, 0, 40, 40).adjusted(2, 2, 0, 0).intersected(QRect(QPoint(), typed.size()));
            for (int y = compared.top(); y <= compared.bottom(); ++y) {
                for (int x = compared.left(); x <= compared.right(); ++x) {
                    same += (picture.pixel(box.x() + x + dx, box.y() + y + dy) | 0xFF000000) ==
                                    (typed.pixel(x, y) | 0xFF000000)
                                ? 1
                                : 0;
                }
            }
            best = std::max(best, same);
        }
    }
    EXPECT_EQ(best, 38 * 38);
}

// Each typed character repaints only its cell, and the balloon marker moving
// to another column only the scene around it: at a fractional factor the
// parts so painted meet without a seam, and the page looks as when the whole
// window is painted at once.
TEST_P(FitScreenTest, APageTypedCellByCellLooksAsWhenPaintedWhole)
{
    fixture.state().MessageSpeed = 0;
    openFullScreen({QStringLiteral("8 1 アン,いち"),
                    QStringLiteral("8 3 イブ,漢字の行がここに並びます,二行目にも文字,三行目")});
    paintSceneTestPattern();
    shot(*window);
    press(*window, Qt::Key_Return);
    while (!waiting()) {
        fixture.host().runFor(50);
        settle();
    }
    const QImage typed = shot(*window, false);
    const QImage whole = shot(*window);
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x)
            differing += typed.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_P(FitScreenTest, ClicksLandWhereTheMarkerTheTextAndTheSceneAreSeen)
{
    const FitScreen& screen = GetParam();
    openFullScreen({QStringLiteral("8 1 アン,いち"), QStringLiteral("8 1 アン,に"),
                    QStringLiteral("8 1 アン,さん")});
    const QPoint marker = centreOfColour(shot(*window), qRgb(33, 94, 218));
    ASSERT_TRUE(seen(window->lbl_Next()).contains(marker));
    clickAtDevicePoint(*window, marker);
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    EXPECT_EQ(window->runner().currentLine(), 3);

    // The text box moves a waiting page on where it is seen: its lower left.
    clickAtDevicePoint(*window, seen(window->msg1()).bottomLeft() + QPoint(3, -3));
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    EXPECT_EQ(window->runner().currentLine(), 4);

    // The scene's upper right corner opens the settings, centred over the
    // content at the same factor.
    clickAtDevicePoint(*window, seen(window->main()).topRight() + QPoint(-3, 3));
    auto* settings = qobject_cast<SettingsDialog*>(window->openDialog());
    ASSERT_NE(settings, nullptr);
    EXPECT_NEAR(deviceSize(*settings).width(), 300 * screen.factor, 1);
    EXPECT_NEAR(deviceSize(*settings).height(), 300 * screen.factor, 1);
    const QPoint contentCentre = seen(window->viewFrame().content()).center();
    EXPECT_LE((deviceGeometry(*settings).center() - contentCentre).manhattanLength(), 4);
    settings->Command1().click();
    settle();
    EXPECT_EQ(window->openDialog(), nullptr);
}

TEST_P(FitScreenTest, NameDialogComesUpOverTheContentAtTheSameFactor)
{
    const FitScreen& screen = GetParam();
    openFullScreen({QStringLiteral("8 1 アン,いち"), QStringLiteral("C,")});
    press(*window, Qt::Key_Return);
    auto* name = qobject_cast<NameEntryDialog*>(window->openDialog());
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(deviceSize(*name).width(), 419 * screen.factor, 1);
    const QPoint contentCentre = seen(window->viewFrame().content()).center();
    EXPECT_LE((deviceGeometry(*name).center() - contentCentre).manhattanLength(), 4);
    // Its button takes the click where it is seen.
    const QRect ok = seen(name->Command2());
    const QPoint logical =
        (QPointF(ok.center()) / name->windowHandle()->devicePixelRatio()).toPoint();
    EXPECT_EQ(name->childAt(logical), &name->Command2());
    name->Command2().click();
    settle();
}

TEST_P(FitScreenTest, EscapeGivesTheWindowBackAtItsOwnScale)
{
    openFullScreen({QStringLiteral("8 1 アン,いち")});
    press(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(display_scale::scale(), 1.0);
    EXPECT_EQ(deviceSize(*window), QSize(605, 521));
    EXPECT_EQ(window->viewFrame().content().pos(), QPoint(0, 0));
}

// Windowed, Ctrl and + goes up through 1.25 and 1.5 as far as the game
// window fits the screen: a laptop's 1366 x 768 gets more than 1.
TEST_P(FitScreenTest, WindowScaleGoesAsFarAsTheWindowFits)
{
    const FitScreen& screen = GetParam();
    openGameWindow({QStringLiteral("8 1 アン,いち")});
    for (int press = 0; press < int(ViewSettings::kScales.size()); ++press)
        this->press(*window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(display_scale::scale(), screen.largestWindowScale);
    EXPECT_EQ(deviceSize(*window), (QSizeF(605, 521) * screen.largestWindowScale).toSize());
    EXPECT_EQ(readViewSettings(fixture.store()).scale, screen.largestWindowScale);
    EXPECT_EQ(window->runner().currentLine(), 1);
}

TEST_P(FitScreenTest, KeptToWholeScalesTheSceneIsInExactBlocks)
{
    const FitScreen& screen = GetParam();
    fixture.store().writeSetting(kApplication, kViewSection, kKeyWholeScale, QStringLiteral("1"));
    view.start();
    openGameWindow({QStringLiteral("8 1 アン,いち")});
    paintSceneTestPattern();
    press(*window, Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    EXPECT_EQ(display_scale::scale(), screen.wholeFactor);
    const QImage picture = shot(*window);
    const QRect content = seen(window->viewFrame().content());
    EXPECT_EQ(content.size(), QSize(605, 521) * screen.wholeFactor);
    EXPECT_EQ(nonBlackOutside(picture, content), 0);
    EXPECT_EQ(sceneBlockMismatches(picture, screen.wholeFactor), 0);
}

INSTANTIATE_TEST_SUITE_P(Screen, FitScreenTest, ::testing::ValuesIn(thisScreen()), CaseName());

} // namespace
} // namespace lumieno::testing
