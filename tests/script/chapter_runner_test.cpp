#include "platform/display/surface_view.h"
#include "platform/host/timer.h"
#include "present/message_window.h"
#include "runner_fixture.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/widgets/option_button.h"
#include "screens/windows/game_window.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "support/case_name.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

TEST_F(RunnerTest, FirstChapterOpensAHundredMillisecondsAfterLoad)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 語り手,はじめ")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now(), 100);
    EXPECT_EQ(window->msg0().text(), QStringLiteral("語り手"));
}

TEST_F(RunnerTest, WaitingPageResumesOnEnterSpaceMarkerClickOrAutoTimer)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("8 1 ,二"),
                              QStringLiteral("8 1 ,三"), QStringLiteral("8 1 ,四"),
                              QStringLiteral("8 1 ,五"), QStringLiteral("0 1")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentLine(), 1);
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_EQ(window->runner().currentLine(), 2);
    pressKey(*window, Qt::Key_Space);
    settle();
    EXPECT_EQ(window->runner().currentLine(), 3);
    pressKey(*window, Qt::Key_Enter);
    settle();
    EXPECT_EQ(window->runner().currentLine(), 4);
    click(window->lbl_Next());
    settle();
    EXPECT_EQ(window->runner().currentLine(), 5);

    // The automatic advance: the page stays MessageTimer seconds, then reading goes on.
    fixture.state().MessageType = 1;
    window->runner().tm_Auto().setEnabled(true);
    const qint64 start = now();
    fixture.host().runUntil([this] { return window->runner().currentLine() == 6; });
    EXPECT_EQ(now() - start, 3000);
}

TEST_F(RunnerTest, OtherKeysAreNotConsumedAndKeysDoNothingWhileNoPageWaits)
{
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一"), QStringLiteral("0 5"), QStringLiteral("8 1 ,二")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    int keyCode = Qt::Key_A;
    window->runner().KeyDown(keyCode);
    settle();
    EXPECT_EQ(keyCode, Qt::Key_A);
    EXPECT_EQ(window->runner().currentLine(), 1);
    // Enter that moved on has done its work and goes no further.
    keyCode = 13;
    window->runner().KeyDown(keyCode);
    settle();
    EXPECT_EQ(keyCode, 0);
    ASSERT_EQ(window->runner().currentLine(), 2);
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一"), QStringLiteral("0 5"), QStringLiteral("8 1 ,二")});

    pressKey(*window, Qt::Key_Return); // to the timed wait
    settle();
    ASSERT_EQ(window->runner().currentLine(), 2);
    keyCode = 13;
    window->runner().KeyDown(keyCode);
    settle();
    EXPECT_EQ(keyCode, 0); // swallowed
    pressKey(*window, Qt::Key_Space);
    settle();
    EXPECT_EQ(window->runner().currentLine(), 2);
}

TEST_F(RunnerTest, TimedWaitResumesAtExactlyItsLength)
{
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,前"), QStringLiteral("0 3"), QStringLiteral("8 1 ,後")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    const qint64 start = now();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now() - start, 3000);
    EXPECT_EQ(window->runner().currentLine(), 3);
}

TEST_F(RunnerTest, FileWithoutStoppingLineRunsInOneGoAndTheNextChapterFollowsASecondLater)
{
    fixture.writeScenario(0, {QStringLiteral("# 止まらない章"), QStringLiteral("9 1 ,流れる"),
                              QString(), QStringLiteral("E")});
    fixture.writeScenario(1, {QStringLiteral("8 1 ,第一章")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(settingsOpenedAt, std::vector<qint64>{100});
    EXPECT_EQ(now(), 1100);
    EXPECT_EQ(fixture.state().CurrentChapter, 1);
}

TEST_F(RunnerTest, NewGamePrologueEndsWithSettingsDialogProgressAndSavedSettings)
{
    fixture.store(kKeyChapter, QStringLiteral("4"));
    fixture.writeScenario(0, {QStringLiteral("8 1 ,おわり")});
    fixture.writeScenario(1, {QStringLiteral("8 1 ,つぎ")});
    onSettings = [](SettingsDialog& dialog) { click(dialog.Option1(3)); };
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("<absent>"));
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_EQ(settingsOpened, 1);
    // A new game rewrites the progress from the start.
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("1"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("3"));
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("レヴィアタン"));
    EXPECT_EQ(fixture.stored(kKeyTimer), QStringLiteral("3"));
    const qint64 ended = now();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now() - ended, 1000);
}

TEST_F(RunnerTest, AutoIntervalChosenAtPrologueEndTakesEffectAtTheNextSceneClick)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,序")});
    QStringList chapter1;
    for (int i = 0; i < 6; ++i)
        chapter1 << QStringLiteral("8 1 ,頁%1").arg(i);
    fixture.writeScenario(1, chapter1);
    onSettings = [](SettingsDialog& dialog) {
        click(dialog.Option2(1));
        for (int i = 3; i < 5; ++i)
            dialog.VScroll1().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    };
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    ASSERT_EQ(fixture.state().MessageTimer, 5);
    ASSERT_EQ(fixture.state().MessageType, 1);

    auto pageTime = [this] {
        const int line = window->runner().currentLine();
        const qint64 start = now();
        fixture.host().runUntil([&] { return window->runner().currentLine() == line + 1; });
        return now() - start;
    };
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(pageTime(), 3000);
    EXPECT_EQ(pageTime(), 3000);
    onSettings = nullptr;
    click(window->main());
    settle();
    EXPECT_EQ(pageTime(), 5000);
}

TEST_F(RunnerTest, SceneClickHoldsTheAutoAdvanceWhileTheDialogIsOpen)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("8 1 ,二")});
    fixture.state().MessageType = 1;
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(2000);
    bool autoWasOff = false;
    onSettings = [&](SettingsDialog&) { autoWasOff = !window->runner().tm_Auto().isEnabled(); };
    // The player reads the dialog for a long while before pressing OK.
    settingsReadingMs = 10'000;
    click(window->main());
    settle();
    EXPECT_TRUE(autoWasOff);
    ASSERT_TRUE(fixture.host().runUntil([this] { return settingsClosedAt > 0; }));
    EXPECT_EQ(window->runner().currentLine(), 1);
    fixture.host().runUntil([this] { return window->runner().currentLine() == 2; });
    // The countdown starts afresh when the dialog closes.
    EXPECT_EQ(now() - settingsClosedAt, 3000);
}

TEST_F(RunnerTest, ReplayOfAnEarlierChapterClosesTheWindowWithProgressUnchanged)
{
    fixture.store(kKeyChapter, QStringLiteral("4"));
    fixture.writeScenario(2, {QStringLiteral("8 1 ,二章")});
    fixture.state().ReplayMode = 1;
    fixture.state().CurrentChapter = 2;
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("4"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("<absent>"));
}

TEST_F(RunnerTest, ReplayOfTheChapterReachedGoesOnWithProgressGrowing)
{
    fixture.store(kKeyChapter, QStringLiteral("4"));
    fixture.writeScenario(4, {QStringLiteral("8 1 ,四章")});
    fixture.writeScenario(5, {QStringLiteral("8 1 ,終章")});
    fixture.state().ReplayMode = 1;
    fixture.state().CurrentChapter = 4;
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_FALSE(window->isUnloaded());
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("5"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentFile(), QStringLiteral("dat/p05"));
    EXPECT_EQ(fixture.state().CurrentChapter, 5);
}

TEST_F(RunnerTest, EpilogueEndsOnTheEndingPanelWithNothingResuming)
{
    fixture.writeScenario(5, {QStringLiteral("8 1 ,最後")});
    fixture.store(kKeyChapter, QStringLiteral("5"));
    fixture.state().CurrentChapter = 5;
    fixture.state().MessageType = 1;
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_FALSE(window->pic_end().isHidden());
    EXPECT_EQ(window->Label3().text(), QStringLiteral("Fin."));
    EXPECT_EQ(window->Label1().text(), QStringLiteral("Thank you for your playing."));
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("5"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("<absent>"));
    pressKey(*window, Qt::Key_Return);
    settle();
    fixture.host().runFor(60'000);
    EXPECT_FALSE(window->isUnloaded());
    EXPECT_TRUE(window->lbl_Next().isHidden());
    EXPECT_FALSE(window->runner().tm_Auto().isEnabled());
}

TEST_F(RunnerTest, NameEntryDialogSitsOverTheGameWindowAndStoresTheName)
{
    fixture.writeScenario(0, {QStringLiteral("C"), QStringLiteral("8 1 ＠,「＠です」")});
    QPoint dialogAt;
    QPoint windowAt;
    onName = [&](NameEntryDialog& dialog) {
        dialogAt = dialog.pos();
        windowAt = window->frameGeometry().topLeft();
        EXPECT_EQ(dialog.Text1().text(), QStringLiteral("レヴィアタン"));
        EXPECT_EQ(dialog.Label4().text(), QStringLiteral("彼の名前を入力してください"));
        dialog.Text1().setText(QStringLiteral("ユウ"));
        click(dialog.Command2());
    };
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(dialogAt - windowAt, QPoint(107, 433));
    EXPECT_EQ(fixture.state().CharaName, QStringLiteral("ユウ"));
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("ユウ"));
    EXPECT_EQ(window->msg0().text(), QStringLiteral("ユウ"));
}

TEST_F(RunnerTest, ClickOnTheChapterTitleOrBalloonDoesNotOpenTheSettings)
{
    fixture.writeScenario(0, {QStringLiteral("D"), QStringLiteral("8 1 ＠,文")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    click(window->lbl_Chapter());
    settle();
    click(window->huki());
    settle();
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_EQ(window->lbl_Chapter().text(), QStringLiteral("Chapter 0"));
    click(window->main());
    settle();
    EXPECT_EQ(settingsOpened, 1);
}

namespace {
struct ScenarioErrorCase
{
    const char* name;
    std::vector<const char*> lines;
    int line;           // line number the report names
    const char* reason; // part of what it says is wrong
};
class ScenarioErrorTest : public RunnerTest, public ::testing::WithParamInterface<ScenarioErrorCase>
{
};
} // namespace

TEST_P(ScenarioErrorTest, ErrorIsReportedWithFileLineAndTextAndTheWindowCloses)
{
    const ScenarioErrorCase& c = GetParam();
    QStringList lines;
    for (const char* l : c.lines)
        lines << QString::fromUtf8(l);
    fixture.writeScenario(3, lines);
    fixture.store(kKeyChapter, QStringLiteral("3"));
    fixture.state().ReplayMode = 1;
    fixture.state().CurrentChapter = 3;
    fixture.state().SoundUse = 1;
    pressEnterOnPages = true;
    open();
    fixture.host().runUntil([this] { return window->isUnloaded(); }, 600'000);
    ASSERT_TRUE(window->isUnloaded());
    ASSERT_EQ(fixture.host().messageBoxes().size(), 1);
    const QString report = fixture.host().messageBoxes().first();
    EXPECT_TRUE(report.contains(QStringLiteral("dat/p03"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("行番号: %1").arg(c.line))) << report.toStdString();
    EXPECT_TRUE(report.contains(lines[c.line - 1])) << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8(c.reason))) << report.toStdString();
    // The failed chapter stores nothing.
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("3"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("<absent>"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioErrorTest,
    ::testing::Values(ScenarioErrorCase{"Background", {"# x", "3 ab"}, 2, "数字ではありません"},
                      ScenarioErrorCase{"MissingPicture", {"3 07"}, 1, "img/back07"},
                      ScenarioErrorCase{"Wait", {"8 1 ,a", "0 40"}, 2, "32 秒"},
                      ScenarioErrorCase{"Sound", {"2 ../../etc/passwd"}, 1, "ファイル名が不正"},
                      ScenarioErrorCase{"Short", {"", "5"}, 2, "引数がありません"}),
    CaseName());

TEST_F(RunnerTest, MissingScenarioFileIsReported)
{
    fixture.state().CurrentChapter = 2;
    fixture.state().ReplayMode = 1;
    open();
    fixture.host().runUntil([this] { return window->isUnloaded(); });
    ASSERT_EQ(fixture.host().messageBoxes().size(), 1);
    EXPECT_TRUE(fixture.host().messageBoxes().first().contains(QStringLiteral("dat/p02")));
}

namespace {
enum class CloseDuring
{
    Typing,
    Wait,
    WaitingSound,
    NameDialog,
    SettingsDialog,
    SettingsAfterThePrologue,
};
class CloseTest : public RunnerTest, public ::testing::WithParamInterface<CloseDuring>
{
};
} // namespace

TEST_P(CloseTest, ClosingTheWindowStopsReadingForGood)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("0 5"), QStringLiteral("C"),
                              QStringLiteral("8 1 ,とても長い頁をゆっくりと打っていきます"),
                              QStringLiteral("3 05")});
    switch (GetParam()) {
    case CloseDuring::Typing:
        fixture.writeScenario(0, {QStringLiteral("8 1 ,とても長い頁をゆっくりと打っていきます"),
                                  QStringLiteral("3 05")});
        fixture.host().at(450, [this] { window->close(); });
        break;
    case CloseDuring::Wait:
        fixture.host().at(3000, [this] { window->close(); });
        break;
    case CloseDuring::WaitingSound:
        fixture.state().SoundUse = 1;
        fixture.writeSound(QStringLiteral("long.wav"), 5000);
        fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("1 long.wav"),
                                  QStringLiteral("3 05"), QStringLiteral("8 1 ,二")});
        fixture.host().at(3000, [this] { window->close(); });
        break;
    case CloseDuring::NameDialog:
        onName = [this](NameEntryDialog&) { window->close(); };
        break;
    case CloseDuring::SettingsDialog:
        fixture.writeScenario(0, {QStringLiteral("8 1 ,とても長い頁をゆっくりと打っていきます"),
                                  QStringLiteral("3 05")});
        fixture.host().at(450, [this] { click(window->main()); });
        onSettings = [this](SettingsDialog&) { window->close(); };
        break;
    case CloseDuring::SettingsAfterThePrologue:
        fixture.writeScenario(0, {QStringLiteral("8 1 ,一")});
        onSettings = [this](SettingsDialog&) { window->close(); };
        break;
    }
    open();
    if (GetParam() != CloseDuring::Typing && GetParam() != CloseDuring::SettingsDialog) {
        ASSERT_TRUE(runUntilWaiting());
        pressKey(*window, Qt::Key_Return);
    }
    fixture.host().runUntil([this] { return window->isUnloaded(); });
    ASSERT_TRUE(window->isUnloaded());
    const int lineAtClose = window->runner().currentLine();
    const int refreshes = window->main().surface().refreshCount();
    const int typed = window->msg1().surface().refreshCount();
    fixture.host().runFor(120'000);
    EXPECT_EQ(window->runner().currentLine(), lineAtClose);
    EXPECT_EQ(window->main().surface().refreshCount(), refreshes);
    EXPECT_EQ(window->msg1().surface().refreshCount(), typed);
    EXPECT_TRUE(window->runner().isStopped());
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("<absent>"));
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("<absent>"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("<absent>"));
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
    EXPECT_EQ(window->openDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseTest,
                         ::testing::Values(CloseDuring::Typing, CloseDuring::Wait,
                                           CloseDuring::WaitingSound, CloseDuring::NameDialog,
                                           CloseDuring::SettingsDialog,
                                           CloseDuring::SettingsAfterThePrologue),
                         [](const ::testing::TestParamInfo<CloseDuring>& moment) {
                             switch (moment.param) {
                             case CloseDuring::Typing:
                                 return "Typing";
                             case CloseDuring::Wait:
                                 return "Wait";
                             case CloseDuring::WaitingSound:
                                 return "WaitingSound";
                             case CloseDuring::NameDialog:
                                 return "NameDialog";
                             case CloseDuring::SettingsDialog:
                                 return "SettingsDialog";
                             case CloseDuring::SettingsAfterThePrologue:
                                 return "SettingsAfterThePrologue";
                             }
                             return "Unknown";
                         });

// The click opens the dialog in the very millisecond it comes; the typing
// holds while the player reads the dialog and goes on one pause after OK.
TEST_F(RunnerTest, SceneClickWhileAPageTypesOpensTheSettingsAtOnce)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一二三四五六")});
    std::vector<qint64> typedAt;
    settingsReadingMs = 1000;
    fixture.host().at(450, [this] { click(window->main()); });
    open();
    window->msg1().surface().setRefreshHandler([&] { typedAt.push_back(now()); });
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(settingsOpenedAt, std::vector<qint64>{450});
    EXPECT_EQ(settingsClosedAt, 1450);
    // The first chapter opens at 100: the text box is cleared, then typed.
    EXPECT_EQ(typedAt, (std::vector<qint64>{100, 100, 200, 300, 400, 1550, 1650}));
    EXPECT_EQ(now(), 1750);
}

// A passing page is typed out and reading goes on at once: the waiting page
// after it is typed over it, and only then does the story wait.
TEST_F(RunnerTest, PassingPageThenAWaitingPage)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, {QStringLiteral("9 1 語り手,一二"), QStringLiteral("8 2 ユウ,三")});
    open();
    fixture.host().runUntil([this] { return window->runner().currentLine() == 2; });
    EXPECT_EQ(now(), 300);
    EXPECT_TRUE(window->lbl_Next().isHidden());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now(), 400);
    EXPECT_EQ(window->msg0().text(), QStringLiteral("ユウ"));
    EXPECT_EQ(window->huki().x(), 210);
    // The first page's line is still there under the second's.
    const QImage& text = window->msg1().surface().image();
    bool inkBeyondTheFirstCell = false;
    for (int x = 17; x < 32 && !inkBeyondTheFirstCell; ++x)
        for (int y = 0; y < 18 && !inkBeyondTheFirstCell; ++y)
            inkBeyondTheFirstCell = text.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inkBeyondTheFirstCell);
}

TEST_F(RunnerTest, EnterInTheNameDialogAcceptsTheNameAndNothingMore)
{
    fixture.writeScenario(
        0, {QStringLiteral("C"), QStringLiteral("8 1 ,二頁目"), QStringLiteral("8 1 ,三頁目")});
    // The player reads the prompt, types and presses Enter a moment later.
    onName = [this](NameEntryDialog& dialog) {
        fixture.host().at(now() + 500, [&dialog] {
            dialog.Text1().clear();
            QTest::keyClicks(&dialog.Text1(), QStringLiteral("hiro"));
            QTest::keyClick(&dialog.Text1(), Qt::Key_Return);
        });
    };
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(fixture.state().CharaName, QStringLiteral("hiro"));
    EXPECT_EQ(window->runner().currentLine(), 2);
    fixture.host().runFor(10'000);
    EXPECT_EQ(window->runner().currentLine(), 2);
}

// Skipping: every page whole at once, each waiting page gone after 30 ms;
// it stops by itself at the name dialog, and the page after it is typed at
// the player's speed.
TEST_F(RunnerTest, SkippingRunsThroughPagesAndStopsAtTheNameDialog)
{
    fixture.state().MessageSpeed = 1;
    QStringList lines;
    for (int page = 1; page <= 30; ++page)
        lines << QStringLiteral("8 1 ,頁%1の文はここまで続きます").arg(page);
    lines << QStringLiteral("C") << QStringLiteral("8 1 ,名前のあと");
    fixture.writeScenario(0, lines);
    qint64 nameAskedAt = -1;
    ReadingPace paceAtTheName = ReadingPace::Skip;
    onName = [&](NameEntryDialog& dialog) {
        nameAskedAt = now();
        paceAtTheName = window->runner().pace();
        click(dialog.Command2());
    };
    open();
    window->runner().setPace(ReadingPace::Skip);
    ASSERT_TRUE(runUntilWaiting());
    while (window->runner().currentLine() < 32)
        ASSERT_TRUE(fixture.host().runUntil([this] { return !waiting(); }) && runUntilWaiting());
    EXPECT_GT(nameAskedAt, 0);
    EXPECT_LT(nameAskedAt, 2000);
    EXPECT_EQ(paceAtTheName, ReadingPace::Normal);
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
}

// Skipping ends a timed wait at once and does not wait for a waiting sound,
// which still plays.
TEST_F(RunnerTest, SkippingEndsWaitsAndDoesNotWaitForSounds)
{
    fixture.state().SoundUse = 1;
    fixture.writeSound(QStringLiteral("long.wav"), 5000);
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("0 20"),
                              QStringLiteral("1 long.wav"), QStringLiteral("8 1 ,二")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    ASSERT_TRUE(window->runner().tm_Wait().isEnabled());
    const qint64 start = now();
    window->runner().setPace(ReadingPace::Skip);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now(), start);
    EXPECT_EQ(window->runner().currentLine(), 4);
    ASSERT_EQ(fixture.host().sounds().size(), 1u);
}

// Reading at once goes through every page, wait and sound without stopping,
// in silence and without asking the name.
TEST_F(RunnerTest, ReadingAtOnceStopsForNothing)
{
    fixture.state().SoundUse = 1;
    fixture.writeSound(QStringLiteral("long.wav"), 5000);
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("0 20"),
                              QStringLiteral("1 long.wav"), QStringLiteral("C"),
                              QStringLiteral("8 1 ,二")});
    fixture.writeScenario(1, {QStringLiteral("8 1 ,第一章")});
    open();
    window->runner().setPace(ReadingPace::AtOnce);
    fixture.host().runUntil([this] { return settingsOpened > 0; });
    EXPECT_EQ(now(), 100);
    EXPECT_TRUE(fixture.host().sounds().empty());
    EXPECT_EQ(fixture.state().CharaName, QStringLiteral("レヴィアタン"));
}

// Background sounds in a burst, each long enough to sound on when the next
// come: the four started last sound on, every one before them was cut as the
// fourth after it began, and nothing else ran while each started (the
// simulated host tells of that in its failures).
TEST_F(RunnerTest, ABurstOfLongSoundsLeavesTheLastFourSounding)
{
    constexpr int kBurst = 12;
    constexpr int kLongMs = 94'000;
    fixture.state().SoundUse = 1;
    QStringList lines{QStringLiteral("8 1 ,前")};
    for (int i = 0; i < kBurst; ++i) {
        fixture.writeSound(QStringLiteral("big%1.wav").arg(i), kLongMs);
        lines << QStringLiteral("2 big%1.wav").arg(i);
    }
    lines << QStringLiteral("8 1 ,後");
    fixture.writeScenario(0, lines);
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return !waiting(); }) && runUntilWaiting());
    EXPECT_EQ(window->runner().currentLine(), kBurst + 2);

    const std::vector<SimHost::Sound>& sounds = fixture.host().sounds();
    ASSERT_EQ(sounds.size(), size_t(kBurst));
    for (int i = 0; i < kBurst; ++i) {
        const SimHost::Sound& sound = sounds[size_t(i)];
        EXPECT_EQ(sound.lengthMs, kLongMs) << i;
        EXPECT_EQ(sound.cutAt, i < kBurst - 4 ? sounds[size_t(i) + 4].at : -1) << i;
    }
}

// Skipping a chapter that starts a sound on every page: each sound is cut
// when the fourth after it starts, the last four play on.
TEST_F(RunnerTest, SkippingPastASoundOnEveryPageCutsAllButTheLastFour)
{
    constexpr int kPages = 40;
    fixture.state().SoundUse = 1;
    QStringList lines;
    for (int i = 0; i < kPages; ++i) {
        fixture.writeSound(QStringLiteral("se%1.wav").arg(i % 8), 60'000);
        lines << QStringLiteral("2 se%1.wav").arg(i % 8) << QStringLiteral("8 1 ,%1").arg(i);
    }
    fixture.writeScenario(0, lines);
    open();
    window->runner().setPace(ReadingPace::Skip);
    ASSERT_TRUE(fixture.host().runUntil([this] { return settingsOpened > 0; }));

    const std::vector<SimHost::Sound>& sounds = fixture.host().sounds();
    ASSERT_EQ(sounds.size(), size_t(kPages));
    for (int i = 0; i < kPages; ++i)
        EXPECT_EQ(sounds[size_t(i)].cutAt, i < kPages - 4 ? sounds[size_t(i) + 4].at : -1) << i;
    EXPECT_LT(sounds[4].at, sounds.back().at) << "the pages went by at once";
}

// The runner keeps where the page stands; the window only shows the marker
// while a page waits.
TEST_F(RunnerTest, TheRunnerKeepsWhereThePageStands)
{
    using State = ChapterRunner::PageState;
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一二三"), QStringLiteral("0 2"), QStringLiteral("8 1 ,四")});
    open();
    ChapterRunner& runner = window->runner();
    EXPECT_EQ(runner.pageState(), State::None);
    fixture.host().runFor(150);
    EXPECT_EQ(runner.pageState(), State::Typing);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(runner.pageState(), State::Waiting);
    ASSERT_TRUE(runner.holdPage());
    EXPECT_EQ(runner.pageState(), State::Held);
    EXPECT_FALSE(window->lbl_Next().isHidden());
    runner.releasePage();
    EXPECT_EQ(runner.pageState(), State::Waiting);
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_EQ(runner.pageState(), State::None) << "a timed wait";
    EXPECT_TRUE(window->lbl_Next().isHidden());
    ASSERT_TRUE(runUntilWaiting());
    window->unload();
    EXPECT_EQ(runner.pageState(), State::None);
    EXPECT_FALSE(runner.isWaitingForPlayer());
}

// Every page and pace listener is told, however many there are; one that
// stops hears no more, and the others hear on.
TEST_F(RunnerTest, PageAndPaceEventsReachEveryListener)
{
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一"), QStringLiteral("9 1 ,二"), QStringLiteral("8 1 ,三")});
    open();
    ChapterRunner& runner = window->runner();
    QStringList first;
    QStringList second;
    std::vector<ReadingPace> paces;
    const auto note = [](QStringList& seen) {
        return [&seen](const PageEvent& event) {
            seen << QStringLiteral("%1:%2")
                        .arg(event.line)
                        .arg(event.moment == PageEvent::Moment::Started ? "started" : "typed out");
        };
    };
    Listening one = runner.listenToPages(note(first));
    const Listening two = runner.listenToPages(note(second));
    const Listening pace = runner.listenToPace([&](ReadingPace now) { paces.push_back(now); });
    ASSERT_TRUE(runUntilWaiting());
    one.stop();
    runner.setPace(ReadingPace::Skip);
    ASSERT_TRUE(fixture.host().runUntil([&] { return runner.currentLine() == 3; }));
    runner.setPace(ReadingPace::Normal);
    EXPECT_EQ(first, (QStringList{"1:started", "1:typed out"}));
    EXPECT_EQ(second, (QStringList{"1:started", "1:typed out", "2:started", "2:typed out",
                                   "3:started", "3:typed out"}));
    EXPECT_EQ(paces, (std::vector<ReadingPace>{ReadingPace::Skip, ReadingPace::Normal}));
}
