#include "app/contact_sheet.h"
#include "app/page_pictures.h"
#include "app/session_store.h"
#include "platform/sim_host.h"
#include "screens/game_window.h"
#include "screens/graphic_button.h"
#include "screens/inert_label.h"
#include "screens/name_entry_dialog.h"
#include "screens/screen_context.h"
#include "screens/settings_dialog.h"
#include "script/page_event.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

const QString kDemoGame = QStringLiteral(LUMIENO_SOURCE_DIR "/game");

// Every page of a game as a player sees it reading page by page in the game
// window: a new game with the default name and settings, Enter on every
// waiting page, the dialogs closed as they come. Each typed-out page is
// handed over with the window's picture of itself.
std::map<QString, QImage> readPageByPage(const QString& folder, int everyNth)
{
    UnstoredGame game(folder);
    SimHost& host = game.host;
    GameWindow window(game.context);
    host.setIdleHandler([&] {
        Window* top = host.topModal();
        if (auto* settings = qobject_cast<SettingsDialog*>(top)) {
            click(settings->Command1());
            return true;
        }
        if (auto* name = qobject_cast<NameEntryDialog*>(top)) {
            click(name->Command2());
            return true;
        }
        if (!top && !window.lbl_Next().isHidden()) {
            pressKey(window, Qt::Key_Return);
            return true;
        }
        return false;
    });
    std::map<QString, QImage> pages;
    int count = 0;
    window.runner().setPageHandler([&](const PageEvent& event) {
        if (event.moment != PageEvent::Moment::TypedOut || count++ % everyNth != 0)
            return;
        QImage shown(window.size(), QImage::Format_RGB32);
        window.render(&shown);
        pages[pagePictureName(event.file, event.line)] = shown;
    });
    window.load();
    window.show();
    host.runUntil([&] { return !window.pic_end().isHidden() || window.isUnloaded(); });
    window.unload();
    return pages;
}

} // namespace

// The pictures of --pages are the game window's own: every one of them, from
// reading at once, is pixel for pixel what the window shows when a reader
// gets there page by page.
TEST(Pages, PicturesOfTheDemoGameAreWhatTheWindowShows)
{
    QTemporaryDir out;
    const PagesWritten written = writePages(kDemoGame, out.path());
    ASSERT_TRUE(written.writeError.isEmpty()) << written.writeError.toStdString();
    EXPECT_TRUE(written.errors.isEmpty()) << written.errors.join(u'\n').toStdString();
    const QStringList files = QDir(out.path()).entryList({QStringLiteral("*.png")});
    EXPECT_EQ(files.size(), written.pages);
    ASSERT_GT(written.pages, 100);

    const std::map<QString, QImage> read = readPageByPage(kDemoGame, 23);
    ASSERT_GT(read.size(), 10u);
    for (const auto& [name, shown] : read) {
        const QImage picture(out.filePath(name));
        ASSERT_EQ(picture.size(), QSize(605, 521)) << name.toStdString();
        EXPECT_TRUE(picture.convertToFormat(QImage::Format_RGB32) == shown)
            << name.toStdString() << " differs from the window";
    }
}

namespace {

// A small game for the sheet: a page with text that must be escaped, a
// chapter that stops on an error, and the chapter after it.
class ContactSheetTest : public ::testing::Test
{
protected:
    ContactSheetTest()
    {
        fixture.writeScenario(0, {QStringLiteral("3 -1"), QStringLiteral("8 1 <b>&,a < b & c"),
                                  QStringLiteral("9 2 ＠,「＠」")});
        fixture.writeScenario(1, {QStringLiteral("8 1 ,一"), QStringLiteral("3 xx"),
                                  QStringLiteral("8 1 ,届かない")});
        fixture.writeScenario(2, {QStringLiteral("8 1 ,二章")});
        for (int chapter = 3; chapter <= 5; ++chapter)
            fixture.writeScenario(chapter, {QStringLiteral("# 頁のない章")});
        written = writePages(fixture.folder(), out.path());
        QFile index(out.filePath(QStringLiteral("index.html")));
        if (index.open(QIODevice::ReadOnly))
            html = QString::fromUtf8(index.readAll());
    }

    GameFixture fixture;
    QTemporaryDir out;
    PagesWritten written;
    QString html;
};

} // namespace

TEST_F(ContactSheetTest, NamesEachPictureByFileAndLineInReadingOrder)
{
    EXPECT_EQ(written.pages, 4);
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.png")}),
              (QStringList{QStringLiteral("p00-0002.png"), QStringLiteral("p00-0003.png"),
                           QStringLiteral("p01-0001.png"), QStringLiteral("p02-0001.png")}));
    const qsizetype first = html.indexOf(QStringLiteral("dat/p00:2"));
    const qsizetype second = html.indexOf(QStringLiteral("dat/p00:3"));
    const qsizetype third = html.indexOf(QStringLiteral("dat/p02:1"));
    EXPECT_TRUE(first > 0 && first < second && second < third) << html.toStdString();
}

TEST_F(ContactSheetTest, TheTextIsEscapedAndTheNameStandsForTheAtSign)
{
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("a &lt; b &amp; c"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("「レヴィアタン」"))) << html.toStdString();
}

// A chapter that stops on an error keeps its pages before it; the error is on
// the sheet and reported, and the next chapter is pictured all the same.
TEST_F(ContactSheetTest, AnErrorStopsOnlyItsChapter)
{
    ASSERT_EQ(written.errors.size(), 1);
    EXPECT_TRUE(written.errors.first().contains(QStringLiteral("行番号: 2")));
    EXPECT_TRUE(html.contains(QStringLiteral("3 xx"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("届かない")));
    EXPECT_TRUE(html.contains(QStringLiteral("二章")));
}

// The waiting page shows its next-marker, the passing one does not.
TEST_F(ContactSheetTest, WaitingPagesShowTheNextMarker)
{
    const auto markerShown = [this](const QString& name) {
        const QImage picture(out.filePath(name));
        // The marker's blue, RGB(33, 94, 218), in its corner of the panel.
        for (int y = 500; y < 516; ++y)
            for (int x = 580; x < 597; ++x)
                if (qBlue(picture.pixel(x, y)) > 180 && qRed(picture.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(markerShown(QStringLiteral("p00-0002.png")));
    EXPECT_FALSE(markerShown(QStringLiteral("p00-0003.png")));
}
