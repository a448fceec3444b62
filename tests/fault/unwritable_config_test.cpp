#include "platform/ini_settings_store.h"
#include "script/chapter_runner.h"
#include "script/fake_stage.h"
#include "state/game_state.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

enum class Blocker
{
    FileInTheWay,   // <config>/lumieno is a regular file: the folder cannot be made
    ReadOnlyFolder, // <config>/lumieno exists without write permission
};

class UnwritableConfig : public ::testing::TestWithParam<Blocker>
{
};

} // namespace

// The settings cannot be saved: the prologue still plays to its end, the
// settings dialog opens, the next chapter begins, and the player is told once.
TEST_P(UnwritableConfig, GamePlaysOnAndThePlayerIsToldOnce)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString folder = config.filePath(QStringLiteral("lumieno"));
    if (GetParam() == Blocker::FileInTheWay) {
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    } else {
        if (geteuid() == 0)
            GTEST_SKIP() << "permissions do not hold for root";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    GameFixture fixture;
    fixture.writeScenario(0, {QStringLiteral("8 1 ＠,はじめまして。"), QStringLiteral("0 1"),
                              QStringLiteral("8 1 ,二ページ目")});
    fixture.writeScenario(1, {QStringLiteral("8 1 ,第一章")});
    IniSettingsStore store(config.path());
    QStringList told;
    store.setProblemHandler([&](const QString& message) { told << message; });
    GameState state;
    state.TransparentColor = qRgb(255, 0, 128);
    ResetGameState(state);
    LoadSettings(state, store);

    FakeStage stage;
    ChapterRunner runner({fixture.host(), store, state}, stage);
    fixture.host().setIdleHandler([&] {
        if (!stage.nextMarker)
            return false;
        runner.nextMarkerClicked();
        return true;
    });
    runner.Load();
    const bool reached = fixture.host().runUntil(
        [&] { return state.CurrentChapter == 1 && stage.nextMarker; }, 600'000);

    EXPECT_TRUE(reached);
    EXPECT_TRUE(stage.errors.isEmpty()) << stage.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stage.settingsDialogs, 1);
    EXPECT_EQ(stage.closes, 0);
    // Saved again (the settings dialog's OK): still told only once.
    SaveSettings(state, store);
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("設定を保存できません")))
        << told.front().toStdString();
    // What the game holds in memory is what it plays with.
    EXPECT_EQ(store.readSetting(kApplication, kSection, kKeyChapter, QStringLiteral("0")),
              QStringLiteral("1"));

    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableConfig,
                         ::testing::Values(Blocker::FileInTheWay, Blocker::ReadOnlyFolder),
                         [](const ::testing::TestParamInfo<Blocker>& blocker) {
                             return blocker.param == Blocker::FileInTheWay ? "FileInTheWay"
                                                                           : "ReadOnlyFolder";
                         });
