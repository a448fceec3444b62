#include "app/live_reload.h"
#include "platform/files/game_files.h"
#include "support/case_name.h"
#include "support/folder_times.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// The notices are given by hand here, on simulated time; the file system's
// own come through the same call (the test of the real program on a display
// saves as an editor does).
class LiveReloadTest : public ::testing::Test
{
protected:
    // A game with a scenario and a picture before the reload starts.
    LiveReloadTest()
    {
        fixture.writeScenario(0, {QStringLiteral("8 1 ,a")});
        fixture.writePicture(QStringLiteral("back01"), {8, 8}, Qt::red);
        live = std::make_unique<LiveReload>(fixture.host(), fixture.folder(),
                                            [this] { reloads.push_back(fixture.host().now()); });
    }

    GameFixture fixture;
    std::vector<qint64> reloads;
    std::unique_ptr<LiveReload> live;
    LiveReload& reload() { return *live; }
};

} // namespace

// An editor's save comes as several notices: the reload follows once, when
// they have been quiet for the settle delay.
TEST_F(LiveReloadTest, OneReloadASettleDelayAfterTheLastNotice)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,b")});
    reload().noticed(false);
    fixture.host().runFor(100);
    reload().noticed(true);
    fixture.host().runFor(100);
    reload().noticed(false);
    fixture.host().runFor(5000);
    EXPECT_EQ(reloads, std::vector<qint64>{200 + LiveReload::kSettleMs});
}

TEST_F(LiveReloadTest, AFileWrittenInPlaceReloads)
{
    reload().noticed(true);
    fixture.host().runFor(5000);
    EXPECT_EQ(reloads.size(), 1u);
}

// A folder notice reloads only when a file of the game came, went or changed;
// an editor's hidden and backup files do not count.
TEST_F(LiveReloadTest, FolderNoticesReloadOnlyForTheGamesFiles)
{
    fixture.writeFile(QStringLiteral("dat/.p00.swp"), "swap");
    fixture.writeFile(QStringLiteral("dat/p00~"), "backup");
    reload().noticed(false);
    fixture.host().runFor(5000);
    EXPECT_TRUE(reloads.empty());

    fixture.writePicture(QStringLiteral("back02"), {8, 8}, Qt::blue);
    reload().noticed(false);
    fixture.host().runFor(5000);
    EXPECT_EQ(reloads.size(), 1u);

    QFile::remove(fixture.folder() + QStringLiteral("/img/back02"));
    reload().noticed(false);
    fixture.host().runFor(5000);
    EXPECT_EQ(reloads.size(), 2u);
}

namespace {

// What an author, or an editor, does to the game folder, and whether the
// game changed.
struct SaveCase
{
    const char* name;
    void (*save)(GameFixture& fixture);
    bool changes;
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

// A rename as the system does it, over whatever has the new name.
void renamed(GameFixture& fixture, const char* from, const char* to)
{
    const QByteArray folder = QFile::encodeName(fixture.folder()) + '/';
    ASSERT_EQ(std::rename((folder + from).constData(), (folder + to).constData()), 0) << to;
}

const SaveCase kSaves[] = {
    {"PictureWrittenInPlace",
     [](GameFixture& f) {
         QFile picture(f.folder() + QStringLiteral("/img/back01"));
         ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
         ASSERT_TRUE(picture.seek(picture.size() - 1));
         picture.write("x");
     },
     true},
    {"PictureRenamedOver",
     [](GameFixture& f) {
         f.writeFile(QStringLiteral("img/back01.new~"), "new");
         renamed(f, "img/back01.new~", "img/back01");
     },
     true},
    {"SoundAdded", [](GameFixture& f) { f.writeFile(QStringLiteral("snd/door.wav"), "RIFF"); },
     true},
    {"ScenarioRemoved",
     [](GameFixture& f) { ASSERT_TRUE(QFile::remove(f.folder() + QStringLiteral("/dat/p00"))); },
     true},
    {"FileTouched",
     [](GameFixture& f) { backdateFolder(f.folder() + QStringLiteral("/img/back01")); }, true},
    {"FileRenamedInCaseAlone", [](GameFixture& f) { renamed(f, "img/back01", "img/BACK01"); },
     true},
    {"FolderRenamedInCaseAlone", [](GameFixture& f) { renamed(f, "img", "IMG"); }, true},
    {"EditorsOwnFiles",
     [](GameFixture& f) {
         for (int write = 0; write < 3; ++write) {
             f.writeFile(QStringLiteral("dat/.p00.swp"), QByteArray(write + 1, 's'));
             f.writeFile(QStringLiteral("dat/p00~"), QByteArray(write + 1, 'b'));
         }
         ASSERT_TRUE(QFile::remove(f.folder() + QStringLiteral("/dat/.p00.swp")));
     },
     false},
    {"AnotherFolderOfTheGame",
     [](GameFixture& f) { f.writeFile(QStringLiteral("docs/readme.txt"), "about"); }, false},
};

class LiveReloadSaves : public LiveReloadTest, public ::testing::WithParamInterface<SaveCase>
{
};

} // namespace

// On the file system's own notices, of the four folders alone: every change
// to a file of the game reloads, once, and an editor's own files or another
// folder of the game do not.
TEST_P(LiveReloadSaves, ReloadOnlyWhenTheGameChanged)
{
    live->watchFileSystem();
    GetParam().save(fixture);
    fixture.host().runFor(2 * LiveReload::kMissingPollMs);
    EXPECT_EQ(reloads.size(), GetParam().changes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, LiveReloadSaves, ::testing::ValuesIn(kSaves), CaseName());

// However many files the game holds, the watch is on its folders alone.
TEST_F(LiveReloadTest, WatchesTheFoldersAloneWhateverTheyHold)
{
    for (int i = 0; i < 2000; ++i)
        fixture.writeFile(QStringLiteral("snd/s%1.wav").arg(i), QByteArray());
    live->watchFileSystem();
    const QString folder = fixture.folder();
    QStringList watched = live->watchedPaths();
    watched.sort();
    EXPECT_EQ(watched,
              (QStringList{folder, folder + QStringLiteral("/dat"), folder + QStringLiteral("/img"),
                           folder + QStringLiteral("/snd")}));
}

namespace {

struct ComingBackCase
{
    const char* name;
    const char* gone; // deleted with all it holds, then made again
    bool pictureToo;  // what went held the picture
};

// The same, taking the file system's own notices.
class LiveReloadComingBack : public LiveReloadTest,
                             public ::testing::WithParamInterface<ComingBackCase>
{
protected:
    // The file system tells of what was done by the time the loop turns.
    void settle() { fixture.host().runFor(2 * LiveReload::kMissingPollMs); }
};

} // namespace

// A folder of the game deleted and made again, as a checkout or a build step
// does: the watch is set again, and every save after it reloads.
TEST_P(LiveReloadComingBack, EverySaveAfterItReloads)
{
    const QString folder = fixture.folder();
    const QString gone = QDir(folder).filePath(QString::fromUtf8(GetParam().gone));
    live->watchFileSystem();
    ASSERT_TRUE(QDir(gone).removeRecursively());
    settle();
    const size_t afterDeletion = reloads.size();
    EXPECT_EQ(afterDeletion, 1u) << "the files went";

    fixture.writeScenario(0, {QStringLiteral("8 1 ,c")});
    if (GetParam().pictureToo)
        fixture.writePicture(QStringLiteral("back01"), {8, 8}, Qt::red);
    settle();
    EXPECT_EQ(reloads.size(), afterDeletion + 1) << "the files came back";
    EXPECT_TRUE(live->watchedPaths().contains(folder + QStringLiteral("/dat")));

    for (int save = 1; save <= 2; ++save) {
        // Written in place, then by an editor that renames a new file over it.
        if (save == 1) {
            QFile in(folder + QStringLiteral("/dat/p00"));
            ASSERT_TRUE(in.open(QIODevice::Append));
            in.write("8 1 ,d\r\n");
        } else {
            fixture.writeFile(QStringLiteral("dat/p00.new~"), "8 1 ,e\r\n");
            ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/dat/p00")));
            ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/dat/p00.new~"),
                                      folder + QStringLiteral("/dat/p00")));
        }
        settle();
        EXPECT_EQ(reloads.size(), afterDeletion + 1 + static_cast<size_t>(save)) << "save " << save;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LiveReloadComingBack,
                         ::testing::Values(ComingBackCase{"ScenarioFolder", "dat", false},
                                           ComingBackCase{"GameFolder", ".", true}),
                         CaseName());

namespace {

struct CaseRename
{
    const char* name;
    // The background's folder and file before the rename, and after it.
    const char* folderBefore;
    const char* fileBefore;
    const char* folderAfter;
    const char* fileAfter;
};

void PrintTo(const CaseRename& c, std::ostream* os)
{
    *os << c.name;
}

class CaseOnlyRename : public ::testing::TestWithParam<CaseRename>
{
};

} // namespace

// An author who renames a file or a folder, changing only the case of its
// letters, changes the game: the reload follows, and the game it plays finds
// the file by its new name, in the folder as it is named now.
TEST_P(CaseOnlyRename, ReloadsAndTheGameFindsTheNewName)
{
    const CaseRename& c = GetParam();
    GameFixture fixture;
    fixture.writeScenario(0, {QStringLiteral("3 1"), QStringLiteral("8 1 ,a")});
    fixture.writePicture(QStringLiteral("back01"), {8, 8}, Qt::red);
    QDir game(fixture.folder());
    const auto rename = [&](const QString& from, const QString& to) {
        if (from != to) {
            ASSERT_TRUE(game.rename(from, to)) << to.toStdString();
        }
    };
    rename(QStringLiteral("img/back01"), QStringLiteral("img/") + c.fileBefore);
    rename(QStringLiteral("img"), QString::fromUtf8(c.folderBefore));
    // The game folder as one copied long ago, whose folders' entries the
    // lookups keep.
    backdateFolder(fixture.folder());
    backdateFolder(game.filePath(QString::fromUtf8(c.folderBefore)));

    const auto background = [&] {
        return findGameFile(fixture.folder(), {QStringLiteral("img"), QStringLiteral("back01")})
            .relative;
    };
    ASSERT_EQ(background(), QStringLiteral("%1/%2").arg(c.folderBefore, c.fileBefore));
    QStringList found;
    LiveReload live(fixture.host(), fixture.folder(), [&] { found << background(); });

    rename(QStringLiteral("%1/%2").arg(c.folderBefore, c.fileBefore),
           QStringLiteral("%1/%2").arg(c.folderBefore, c.fileAfter));
    rename(QString::fromUtf8(c.folderBefore), QString::fromUtf8(c.folderAfter));
    live.noticed(false);
    fixture.host().runFor(5000);
    EXPECT_EQ(found, QStringList{QStringLiteral("%1/%2").arg(c.folderAfter, c.fileAfter)});
}

INSTANTIATE_TEST_SUITE_P(Table, CaseOnlyRename,
                         ::testing::Values(CaseRename{"File", "img", "back01", "img", "BACK01"},
                                           CaseRename{"FileInAnUpperCaseFolder", "IMG", "BACK01",
                                                      "IMG", "Back01"},
                                           CaseRename{"Folder", "IMG", "back01", "Img", "back01"}),
                         CaseName());
