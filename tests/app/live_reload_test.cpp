#include "app/live_reload.h"
#include "support/game_fixture.h"

#include <QFile>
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
