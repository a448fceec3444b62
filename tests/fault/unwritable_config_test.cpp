/*
 * Plays a short scripted game over a settings store that cannot be written, once for each way of
 * blocking it. The test first builds the blocked folder or file on disk, then runs the prologue
 * into the next chapter with a handler that clicks whenever a page waits. Messages from the store
 * are collected along the way, and the checks at the end cover the game's progress, the single
 * message, the files on disk and the value the store still returns.
 */
#include "platform/store/ini_settings_store.h"
#include "script/chapter_runner.h"
#include "script/fake_stage.h"
#include "state/game_state.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// A new value needs a setup case in the test, a reason in toldReason, a name in the suite's name
// generator and an entry in its Values list.
enum class Blocker
{
    FileInTheWay,   // <config>/lumieno is a regular file: the folder cannot be made
    ReadOnlyFolder, // <config>/lumieno exists without write permission
    ReadOnlyStore,  // the store itself has no write permission
    FolderAsStore,  // <config>/lumieno/lumieno.ini is a folder
};

class UnwritableConfig : public ::testing::TestWithParam<Blocker>
{
};

// What the player is told is wrong.
QString toldReason(Blocker blocker)
{
    switch (blocker) {
    case Blocker::FileInTheWay:
    case Blocker::ReadOnlyFolder:
        return QStringLiteral("設定フォルダに書き込めません");
    case Blocker::ReadOnlyStore:
        return QStringLiteral("設定ファイルが読み取り専用です");
    case Blocker::FolderAsStore:
        return QStringLiteral("設定ファイルが通常のファイルではありません（フォルダ）");
    }
    // Only a value without a case gets here. A text contains the empty string, so the check on the
    // reason would then pass for whatever message was shown.
    return {};
}

} // namespace

// The settings cannot be saved: the prologue still plays to its end, the
// settings dialog opens, the next chapter begins, and the player is told once.
TEST_P(UnwritableConfig, GamePlaysOnAndThePlayerIsToldOnce)
{
    // Declared before the store and the runner, so it is destroyed after them and the folder
    // outlasts both.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString folder = config.filePath(QStringLiteral("lumieno"));
    const QString storeFile = folder + QStringLiteral("/lumieno.ini");
    const QByteArray stored = "[setting]\nChapter_no=0\n";
    switch (GetParam()) {
    case Blocker::FileInTheWay: {
        // Opening for writing creates an empty file under the folder's name; it is closed at the
        // end of this block.
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case Blocker::ReadOnlyFolder:
        if (geteuid() == 0)
            GTEST_SKIP() << "permissions do not hold for root";
        ASSERT_TRUE(QDir().mkpath(folder));
        // Read and execute let the owner list and enter the folder, but without write no file can
        // be created in it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Blocker::ReadOnlyStore: {
        // Read-only by its permission bits, which holds for root too.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(storeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
        // Closed first, so the bytes are on disk before the comparison at the end of the test
        // reads them back.
        file.close();
        ASSERT_TRUE(QFile::setPermissions(storeFile, QFile::ReadOwner | QFile::ReadGroup));
        break;
    }
    case Blocker::FolderAsStore:
        // Makes both levels, so the store's own path is a folder.
        ASSERT_TRUE(QDir().mkpath(storeFile));
        break;
    }

    GameFixture fixture;
    fixture.writeScenario(0, {QStringLiteral("8 1 ＠,はじめまして。"), QStringLiteral("0 1"),
                              QStringLiteral("8 1 ,二ページ目")});
    fixture.writeScenario(1, {QStringLiteral("8 1 ,第一章")});
    IniSettingsStore store(config.path());
    QStringList told;
    // Set before LoadSettings, so that a message raised by the first read is counted too.
    store.setProblemHandler([&](const QString& message) { told << message; });
    GameState state;
    state.TransparentColor = qRgb(255, 0, 128);
    ResetGameState(state);
    LoadSettings(state, store);

    FakeStage stage;
    ChapterRunner runner({fixture.host(), store, state}, stage);
    fixture.host().setIdleHandler([&] {
        // With no page waiting there is nothing to click, and false reports that this call did
        // nothing.
        if (!stage.nextMarker)
            return false;
        runner.nextMarkerClicked();
        return true;
    });
    runner.Load();
    // Waiting for the marker as well as the chapter number means chapter 1 has got as far as a
    // page that waits for the reader.
    const bool reached = fixture.host().runUntil(
        [&] { return state.CurrentChapter == 1 && stage.nextMarker; }, 600'000);

    EXPECT_TRUE(reached);
    EXPECT_TRUE(stage.errors.isEmpty()) << stage.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stage.settingsDialogs, 1);
    EXPECT_EQ(stage.closes, 0);
    // Saved again (the settings dialog's OK): still told only once.
    SaveSettings(state, store);
    // An assertion that stops the test, because front() below needs an element.
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("設定を保存できません")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(toldReason(GetParam()))) << told.front().toStdString();
    // Nothing the player had is changed.
    if (GetParam() == Blocker::ReadOnlyStore) {
        QFile file(storeFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), stored);
    }
    if (GetParam() == Blocker::FolderAsStore) {
        EXPECT_TRUE(QFileInfo(storeFile).isDir());
    }
    // What the game holds in memory is what it plays with.
    EXPECT_EQ(store.readSetting(kApplication, kSection, kKeyChapter, QStringLiteral("0")),
              QStringLiteral("1"));

    // Gives the owner write permission back before the temporary folder is removed: deleting
    // entries from a folder needs it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableConfig,
                         ::testing::Values(Blocker::FileInTheWay, Blocker::ReadOnlyFolder,
                                           Blocker::ReadOnlyStore, Blocker::FolderAsStore),
                         [](const ::testing::TestParamInfo<Blocker>& param) -> std::string {
                             switch (param.param) {
                             case Blocker::FileInTheWay:
                                 return "FileInTheWay";
                             case Blocker::ReadOnlyFolder:
                                 return "ReadOnlyFolder";
                             case Blocker::ReadOnlyStore:
                                 return "ReadOnlyStore";
                             case Blocker::FolderAsStore:
                                 return "FolderAsStore";
                             }
                             // GoogleTest refuses an empty name, so a value without a case cannot
                             // run unnoticed.
                             return "";
                         });
