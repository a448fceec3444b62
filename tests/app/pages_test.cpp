#include "app/contact_sheet.h"
#include "app/page_pictures.h"
#include "app/session_store.h"
#include "platform/host/sim_host.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/game_window.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "script/page_event.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include <cstring>
#include <tuple>
#include <unistd.h>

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
    const Listening told = window.runner().listenToPages([&](const PageEvent& event) {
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

namespace {

// A small game with one chapter of two pages, and a folder for its pictures
// that someone else may have filled.
class PagesOutTest : public ::testing::Test
{
protected:
    PagesOutTest()
    {
        fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("8 1 ,二")});
        for (int chapter = 1; chapter <= 5; ++chapter)
            fixture.writeScenario(chapter, {QStringLiteral("# 頁のない章")});
    }

    QString outPath(const QString& name) const { return out.filePath(name); }
    QStringList outFiles() const
    {
        return QDir(out.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    GameFixture fixture;
    QTemporaryDir out;
    QTemporaryDir elsewhere;
};

struct LinkCase
{
    const char* name;
    const char* at;    // the name in the output folder the link stands at
    bool targetExists; // the link names a file, or nothing yet
};

class PagesLink : public PagesOutTest, public ::testing::WithParamInterface<LinkCase>
{
};

} // namespace

// A symbolic link planted at the name of a picture or of the sheet is left
// alone and nothing is written through it: the file it names stays as it
// was, or is not made. The run stops, saying so.
TEST_P(PagesLink, IsLeftAloneAndStopsTheRun)
{
    const LinkCase& c = GetParam();
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    const QByteArray kept = "a file of someone else's\n";
    if (c.targetExists) {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    const QString link = outPath(QString::fromUtf8(c.at));
    ASSERT_TRUE(QFile::link(victim, link));

    const PagesWritten written = writePages(fixture.folder(), out.path());
    EXPECT_TRUE(written.writeError.contains(link)) << written.writeError.toStdString();
    EXPECT_TRUE(written.writeError.contains(QStringLiteral("symbolic link")))
        << written.writeError.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim);
    if (c.targetExists) {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept);
    } else {
        EXPECT_FALSE(QFileInfo::exists(victim));
    }
    for (const QString& name : outFiles())
        EXPECT_FALSE(name.endsWith(QStringLiteral(".part"))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, PagesLink,
                         ::testing::Values(LinkCase{"AtAPicture", "p00-0002.png", true},
                                           LinkCase{"AtTheSheet", "index.html", true},
                                           LinkCase{"NamingNothingYet", "p00-0001.png", false}),
                         CaseName());

// The output folder given as a link is refused: what it names is not
// written into.
TEST_F(PagesOutTest, AnOutputFolderThatIsALinkIsRefused)
{
    const QString link = outPath(QStringLiteral("pages"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));
    const PagesWritten written = writePages(fixture.folder(), link);
    EXPECT_TRUE(written.writeError.contains(QStringLiteral("symbolic link")))
        << written.writeError.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// Files from an earlier run are replaced whole, not written into.
TEST_F(PagesOutTest, AnEarlierRunsFilesAreReplaced)
{
    ASSERT_TRUE(writePages(fixture.folder(), out.path()).writeError.isEmpty());
    const QString first = outPath(QStringLiteral("p00-0001.png"));
    const QString other = elsewhere.filePath(QStringLiteral("same"));
    // A second name for the old picture: writing into it would show there.
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(other).constData()),
              0);
    QFile oldFile(other);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    const QByteArray before = oldFile.readAll();
    oldFile.close();
    fixture.writeScenario(0, {QStringLiteral("8 3 ,別の一"), QStringLiteral("8 1 ,二")});
    const PagesWritten again = writePages(fixture.folder(), out.path());
    ASSERT_TRUE(again.writeError.isEmpty()) << again.writeError.toStdString();
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(oldFile.readAll(), before);
    EXPECT_FALSE(QImage(first) == QImage(other));
    EXPECT_EQ(outFiles(), (QStringList{QStringLiteral("index.html"), QStringLiteral("p00-0001.png"),
                                       QStringLiteral("p00-0002.png")}));
}

namespace {

// The pictures in the folder are whole, and nothing half-written or of the
// run's own is left beside them.
void expectOnlyWholePictures(const QString& folder)
{
    for (const QFileInfo& file :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".png")))
            << file.filePath().toStdString();
        EXPECT_FALSE(QImage(file.filePath()).isNull())
            << file.filePath().toStdString() << " is not a whole picture";
    }
}

} // namespace

// A write that fails (here a file past the process's size limit, as a full
// disk fails it) stops the run at once with the system's reason: nothing of
// the picture is left, the sheet is not written, and no later line is read
// (the broken one after the page would be reported).
TEST_F(PagesOutTest, AWriteErrorStopsTheRunAtOnceAndLeavesNothingHalfWritten)
{
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一"), QStringLiteral("8 1 ,二"), QStringLiteral("3 xx")});
    PagesWritten written;
    {
        const FileSizeLimit limit(4096);
        written = writePages(fixture.folder(), out.path());
    }
    EXPECT_TRUE(written.writeError.contains(outPath(QStringLiteral("p00-0001.png"))))
        << written.writeError.toStdString();
    EXPECT_TRUE(written.writeError.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << written.writeError.toStdString();
    EXPECT_TRUE(written.errors.isEmpty()) << written.errors.join(u'\n').toStdString();
    EXPECT_EQ(written.pages, 0);
    EXPECT_EQ(outFiles(), QStringList());
}

// The same on a full disk, with the checker itself: a file system of 192 KiB
// of its own (a user and mount namespace; skipped where the machine allows
// none) holds the first picture or so. The checker says why, in the
// system's words, and ends with status 1; every picture left is whole.
TEST_F(PagesOutTest, AFullDiskIsToldInTheSystemsWords)
{
    const QString mounted = elsewhere.filePath(QStringLiteral("small"));
    const QString copied = elsewhere.filePath(QStringLiteral("copied"));
    ASSERT_TRUE(QDir().mkpath(mounted) && QDir().mkpath(copied));
    QProcess checker;
    checker.setProcessChannelMode(QProcess::SeparateChannels);
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=192k none \"$1\" || exit 77; "
                       "\"$2\" --pages \"$1\" \"$3\"; status=$?; cp -a \"$1\"/. \"$4\"/; "
                       "exit $status");
    checker.start(QStringLiteral("unshare"),
                  {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                   QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                   QStringLiteral("sh"), mounted, QStringLiteral(LUMIENO_CHECK_EXE),
                   QString(kDemoGame), copied});
    if (!checker.waitForStarted(10'000))
        GTEST_SKIP() << "unshare cannot be run here";
    ASSERT_TRUE(checker.waitForFinished(60'000));
    const QString said = QString::fromLocal8Bit(checker.readAllStandardError());
    if (checker.exitCode() == 77 || said.contains(QStringLiteral("unshare:")))
        GTEST_SKIP() << "no file system of the test's own here: " << said.toStdString();
    EXPECT_EQ(checker.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("lumieno-check: cannot write ")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Unknown error"))) << said.toStdString();
    expectOnlyWholePictures(copied);
}

// Past the bound the run stops: the first pages and their sheet are written,
// saying that there are more.
TEST_F(PagesOutTest, NoMorePagesThanTheBoundAreWritten)
{
    fixture.writeScenario(1, {QStringLiteral("8 1 ,三"), QStringLiteral("3 xx")});
    const PagesWritten written = writePages(fixture.folder(), out.path(), 2);
    EXPECT_TRUE(written.writeError.isEmpty()) << written.writeError.toStdString();
    EXPECT_TRUE(written.pastMaxPages);
    EXPECT_EQ(written.pages, 2);
    EXPECT_TRUE(written.errors.isEmpty()) << "read past the bound";
    EXPECT_EQ(outFiles(), (QStringList{QStringLiteral("index.html"), QStringLiteral("p00-0001.png"),
                                       QStringLiteral("p00-0002.png")}));
    QFile index(outPath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("more than 2 pages"))) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<figure")), 2);
}

// A bound of one page is told in the singular, in the sheet and by the checker.
TEST_F(PagesOutTest, ABoundOfOnePageIsToldInTheSingular)
{
    fixture.writeScenario(1, {QStringLiteral("8 1 ,三")});
    QProcess checker;
    checker.start(
        QStringLiteral(LUMIENO_CHECK_EXE),
        {QStringLiteral("--max-pages=1"), QStringLiteral("--pages"), out.path(), fixture.folder()});
    ASSERT_TRUE(checker.waitForFinished(60'000));
    EXPECT_EQ(checker.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(checker.readAllStandardError());
    EXPECT_TRUE(
        said.contains(QStringLiteral("lumieno-check: the game has more than 1 page: only "
                                     "the first was written (--max-pages N writes more)\n")))
        << said.toStdString();
    QFile index(outPath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(index.readAll())
                    .contains(QStringLiteral("The game has more than 1 page: only the first is "
                                             "here (lumieno-check --max-pages N writes more).")));
}

// The checker says so and ends with status 1; --max-pages raises the bound.
TEST_F(PagesOutTest, TheCheckerTellsOfTheBoundAndMaxPagesRaisesIt)
{
    fixture.writeScenario(1, {QStringLiteral("8 1 ,三")});
    for (const auto& [words, status, pages] :
         {std::tuple{QStringList{QStringLiteral("--max-pages"), QStringLiteral("2")}, 1, 2},
          std::tuple{QStringList{QStringLiteral("--max-pages=3")}, 0, 3}}) {
        QProcess checker;
        checker.start(QStringLiteral(LUMIENO_CHECK_EXE),
                      words + QStringList{QStringLiteral("--pages"), out.path(), fixture.folder()});
        ASSERT_TRUE(checker.waitForFinished(60'000));
        const QString said = QString::fromLocal8Bit(checker.readAllStandardError());
        EXPECT_EQ(checker.exitCode(), status) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral(
                      "lumieno-check: the game has more than 2 pages: only the first 2 were "
                      "written (--max-pages N writes more)")),
                  status == 1)
            << said.toStdString();
        EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.png")}).size(), pages);
    }
}
