/*
 * Checks what the frameless windows drawn on a picture have in common: fixed size, centred
 * position, window type, art showing through, and a close box that does nothing. Each case carries
 * a function that builds its window from the fixture's context, so both tests run on every window
 * in the table at the end. The first test looks at the window as constructed, without load() or
 * show(); the second needs both before it tries to close it.
 */
#include "screen_test.h"
#include "screens/widgets/screen_assets.h"
#include "screens/windows/chapter_select.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/settings_dialog.h"
#include "screens/windows/title_screen.h"
#include "support/case_name.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <functional>
#include <memory>

namespace lumieno::testing {
namespace {

// The windows that stand on a piece of the window art.
struct PictureCase
{
    const char* name;
    std::function<std::unique_ptr<Window>(ScreenContext&)> make;
    const char* art;
    QSize size;
    // Chooses the expected window type: Qt::Window if true, Qt::Tool if false.
    bool taskbarEntry;
};

class PictureWindowTest : public ScreenTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(PictureWindowTest, StandsFixedAndCentredOnItsArtWithoutTitle)
{
    const PictureCase& c = GetParam();
    std::unique_ptr<Window> window = c.make(m_context);

    EXPECT_EQ(window->minimumSize(), c.size);
    EXPECT_EQ(window->maximumSize(), c.size);
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->windowType(), c.taskbarEntry ? Qt::Window : Qt::Tool);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds down: in an 800 by 800 area at the origin it is (399, 399), so a 300
    // by 300 window stands at (249, 249).
    EXPECT_EQ(window->pos(), area.center() - QPoint(c.size.width() / 2, c.size.height() / 2));

    // The art fills the window: a corner no control covers shows it unchanged.
    QImage art(c.size, QImage::Format_RGB32);
    // The art is scaled to the window's size. The temporary painter is gone at the end of the
    // statement, so painting has ended before the pixels are read.
    QPainter(&art).drawPixmap(art.rect(), QPixmap(assetPath(QString::fromLatin1(c.art))));
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // grab() gives device pixels, so the sizes match only at a device pixel ratio of 1. The points
    // below are compared one to one and need that.
    ASSERT_EQ(shown.size(), c.size);
    for (const QPoint at : {QPoint(1, 1), QPoint(6, 2), QPoint(2, 6)})
        EXPECT_EQ(shown.pixel(at), art.pixel(at)) << at.x() << "," << at.y();
}

TEST_P(PictureWindowTest, TheCloseBoxIsRefused)
{
    std::unique_ptr<Window> window = GetParam().make(m_context);
    window->load();
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isUnloaded());
    // close() was refused, so the test ends the window with unload().
    window->unload();
}

template <class Picture> std::unique_ptr<Window> make(ScreenContext& context)
{
    return std::make_unique<Picture>(context);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureWindowTest,
    ::testing::Values(
        PictureCase{"TitleScreen", make<TitleScreen>, "title.png", QSize(300, 300), true},
        PictureCase{"SettingsDialog", make<SettingsDialog>, "settings_bg.png", QSize(300, 300),
                    true},
        PictureCase{"ChapterSelect", make<ChapterSelect>, "title.png", QSize(300, 300), true},
        PictureCase{"ProfilePage",
                    [](ScreenContext& context) -> std::unique_ptr<Window> {
                        // ProfilePage is built from the host alone, so make(), which passes the
                        // whole context, does not fit it.
                        return std::make_unique<ProfilePage>(context.host);
                    },
                    "profile.png", QSize(400, 500), false}),
    CaseName());

} // namespace
} // namespace lumieno::testing
