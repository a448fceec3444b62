/*
 * Runs the whole program object on a simulated host and checks that a settings save inside it
 * leaves the player's ini file untouched. The test first writes a real store where the program
 * will look, then records its bytes and the folder listing. An idle handler answers the settings
 * dialog while the host runs, and an arrival counter marks each time the window reaches its page.
 * The order matters: the snapshot precedes the program, and the comparison follows both the save
 * and the reload.
 */
#include "app/at_line_program.h"
#include "app/program.h"
#include "platform/display/surface_view.h"
#include "platform/host/sim_host.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/option_button.h"
#include "screens/windows/game_window.h"
#include "screens/windows/settings_dialog.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened distinct from an empty one, so a store that
    // vanished would fail the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The author's program as main() wires it, on simulated time: the window at
// a page, a save of the settings dialog with another speed, a reload; the
// player's store stays byte for byte as it was, and nothing is added beside
// it.
TEST(AtLineProgram, ASaveFromTheSettingsDialogNeverWritesTheStore)
{
    GameFixture fixture;
    fixture.writeScenario(
        1, {QStringLiteral("3 -1"), QStringLiteral("8 1 ,一"), QStringLiteral("8 1 ,二")});
    // The player's store of this game, where the program looks for it.
    const QString configRoot = QFileInfo(fixture.store().folderPath(kApplication)).path();
    IniSettingsStore players(configRoot, IniSettingsStore::Access::ReadWrite,
                             gameStoreName(fixture.folder()));
    ASSERT_TRUE(
        players
            .writeSettings(kApplication, kSection,
                           {{kKeyChapter, QStringLiteral("2")}, {kKeySpeed, QStringLiteral("1")}})
            .ok());
    const QString storeFile = players.filePath(kApplication);
    const QString storeFolder = QFileInfo(storeFile).path();
    const QByteArray before = contentOf(storeFile);
    ASSERT_FALSE(before.isEmpty());
    // Hidden entries are listed too, so a dot file left beside the store would also show up as a
    // difference.
    const QStringList filesBefore =
        QDir(storeFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    auto owned = std::make_unique<SimHost>(fixture.folder());
    // Taken before the move below empties the pointer; the reference is good only while the
    // program keeps the host alive.
    SimHost& host = *owned;
    AtLineProgram program(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                          AtTarget{1, 2}, std::move(owned), configRoot);
    int saves = 0;
    host.setIdleHandler([&] {
        auto* settings = qobject_cast<SettingsDialog*>(host.topModal());
        // A dialog already unloaded is not clicked again, so one dialog counts as one save.
        if (!settings || settings->isUnloaded())
            return false;
        // The stored speed is 1, so choosing 3 means a save that reached the file would change its
        // bytes.
        click(settings->Option1(3));
        click(settings->Command1());
        ++saves;
        return true;
    });
    AtLineWindow& at = program.window();
    int arrivals = 0;
    // Set before the start so that the first arrival is counted; the reload must then bring the
    // count to 2.
    at.setArrivalHandler([&] { ++arrivals; });
    program.start();
    ASSERT_TRUE(host.runUntil([&] { return arrivals == 1; }));

    click(at.window().main());
    ASSERT_TRUE(host.runUntil([&] { return saves == 1 && !host.topModal(); }));
    program.reload().noticed(true);
    ASSERT_TRUE(host.runUntil([&] { return arrivals == 2; }));
    EXPECT_EQ(at.page(), (AtTarget{1, 2}));

    EXPECT_EQ(contentOf(storeFile), before);
    EXPECT_EQ(QDir(storeFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              filesBefore);
    // Unloading comes before the last check, so failures recorded while closing count as well.
    at.window().unload();
    EXPECT_TRUE(host.failures().isEmpty()) << host.failures().join(u'\n').toStdString();
}
