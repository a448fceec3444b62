// ReaderControls, the reader's own keys, clicks and wheel in the game window,
// on simulated time: skipping, the backlog, clicking the text, copying the
// page and what assistive technology reads of it; Enter or Space while a
// page is typed, the wheel turned down at a waiting page, A for the
// automatic advance, and the tag in the message panel's corner that shows
// skipping and automatic advance.

#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "platform/host/timer.h"
#include "screens/reader/reader_controls.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/inert_label.h"
#include "screens/widgets/message_text_view.h"
#include "screens/widgets/option_button.h"
#include "screens/widgets/reading_indicator.h"
#include "script/runner_fixture.h"
#include "support/case_name.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

// Skipping, the backlog, clicking the text, copying the page, assistive
// technology.
namespace lumieno::testing::reading {

namespace {

QStringList pages(int count, const QString& text = QStringLiteral("頁%1の文はここまで続きます"))
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 ,") + text.arg(page);
    return lines;
}

class ReaderTest : public RunnerTest
{
protected:
    int line() const { return window->runner().currentLine(); }
    ReadingPace pace() const { return window->runner().pace(); }
    BacklogView& backlog() const { return window->reader().backlog(); }
    void holdCtrl() { holdKey(*window, Qt::Key_Control); }
    void releaseCtrl() { releaseKey(*window, Qt::Key_Control, Qt::ControlModifier); }

    // The line on which reading stands after the given simulated time.
    int lineAfter(qint64 ms)
    {
        fixture.host().runFor(ms);
        return line();
    }
};

} // namespace

// --- skipping -------------------------------------------------------------------

// Held Ctrl skips from 200 ms after the press: a 30-page chapter at the
// player's own slow speed goes by in about a second, to the name dialog,
// which ends skipping. The Ctrl still held after it skips nothing more until
// it is let go and pressed again.
TEST_F(ReaderTest, HeldCtrlSkipsAChapterToTheNameDialogAndStartsAgainOnlyAtANewPress)
{
    fixture.state().MessageSpeed = 1;
    QStringList lines = pages(30);
    lines << QStringLiteral("C") << pages(3, QStringLiteral("名前のあと%1"));
    fixture.writeScenario(0, lines);
    fixture.writeScenario(1, pages(1));
    qint64 nameAskedAt = -1;
    onName = [&](NameEntryDialog& dialog) {
        nameAskedAt = now();
        click(dialog.Command2());
    };
    open();
    ASSERT_TRUE(runUntilWaiting());
    const qint64 pressed = now();
    holdCtrl();
    fixture.host().runFor(SkipControl::kHoldMs - 1);
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(pace(), ReadingPace::Normal);
    fixture.host().runFor(1);
    EXPECT_EQ(pace(), ReadingPace::Skip);

    ASSERT_TRUE(fixture.host().runUntil([&] { return nameAskedAt >= 0; }, 10'000));
    EXPECT_LT(nameAskedAt - pressed, 2000);
    EXPECT_EQ(pace(), ReadingPace::Normal);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 32);
    EXPECT_EQ(lineAfter(10'000), 32);

    releaseCtrl();
    holdCtrl();
    EXPECT_EQ(lineAfter(SkipControl::kHoldMs - 1), 32);
    fixture.host().runUntil([this] { return line() == 34 && waiting(); }, 1000);
    EXPECT_EQ(line(), 34);
    // The last page was typed whole at once, and the chapter's end is
    // reached while Ctrl is still held: the settings dialog stops skipping.
    fixture.host().runUntil([this] { return settingsOpened > 0; }, 1000);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(pace(), ReadingPace::Normal);
}

// Let go, Ctrl leaves the page that waits then waiting, as long as the player
// likes; skipping progress and settings are stored as in normal reading.
TEST_F(ReaderTest, ReleasingCtrlStopsOnTheNextWaitingPage)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(30));
    open();
    ASSERT_TRUE(runUntilWaiting());
    holdCtrl();
    fixture.host().runFor(SkipControl::kHoldMs + 5 * ChapterRunner::kSkipPageMs + 10);
    const int skippedTo = line();
    EXPECT_GT(skippedTo, 3);
    EXPECT_LT(skippedTo, 30);
    releaseCtrl();
    EXPECT_EQ(pace(), ReadingPace::Normal);
    ASSERT_TRUE(runUntilWaiting(2000));
    const int stoppedAt = line();
    EXPECT_LE(stoppedAt, skippedTo + 1);
    EXPECT_EQ(lineAfter(60'000), stoppedAt);
    EXPECT_TRUE(waiting());
}

namespace {
struct ChordCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int afterMs; // after the Ctrl press
};
class ChordTest : public ReaderTest, public ::testing::WithParamInterface<ChordCase>
{
};
} // namespace

// Ctrl with another key is a shortcut: however long Ctrl is held after it,
// no page is skipped.
TEST_P(ChordTest, CtrlWithAnotherKeyNeverSkips)
{
    const ChordCase& c = GetParam();
    fixture.writeScenario(0, pages(5));
    open();
    ASSERT_TRUE(runUntilWaiting());
    holdCtrl();
    fixture.host().runFor(c.afterMs);
    holdKey(*window, c.key, c.modifiers);
    releaseKey(*window, c.key, c.modifiers);
    EXPECT_EQ(lineAfter(5000), 1);
    EXPECT_EQ(pace(), ReadingPace::Normal);
    EXPECT_TRUE(waiting());
    releaseCtrl();
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ChordTest,
    ::testing::Values(ChordCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, 50},
                      ChordCase{"CtrlCJustInTime", Qt::Key_C, Qt::ControlModifier, 199},
                      ChordCase{"CtrlPlus", Qt::Key_Plus, Qt::ControlModifier, 50},
                      ChordCase{"CtrlShiftEqual", Qt::Key_Equal,
                                Qt::ControlModifier | Qt::ShiftModifier, 120},
                      ChordCase{"CtrlMinus", Qt::Key_Minus, Qt::ControlModifier, 50},
                      ChordCase{"Ctrl0", Qt::Key_0, Qt::ControlModifier, 50},
                      ChordCase{"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, 50}),
    CaseName());

// Tab skips at once, in any state of reading, until Tab again; skipping
// through the end of the prologue stops at the settings dialog and stores
// progress and settings as normal reading does.
TEST_F(ReaderTest, TabTogglesSkippingAndTheSettingsDialogStopsIt)
{
    fixture.state().MessageSpeed = 1;
    QStringList prologue = pages(3);
    prologue << QStringLiteral("0 20") << pages(10, QStringLiteral("後半%1"));
    fixture.writeScenario(0, prologue);
    fixture.writeScenario(1, pages(3, QStringLiteral("第一章%1")));
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(pace(), ReadingPace::Skip);
    EXPECT_EQ(lineAfter(ChapterRunner::kSkipPageMs - 1), 1);
    fixture.host().runUntil([this] { return line() >= 6; }, 1000);
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(pace(), ReadingPace::Normal);
    ASSERT_TRUE(runUntilWaiting());
    const int stoppedAt = line();
    EXPECT_EQ(lineAfter(30'000), stoppedAt);

    // Again, through the end of the prologue.
    pressKey(*window, Qt::Key_Tab);
    ASSERT_TRUE(fixture.host().runUntil([this] { return settingsOpened > 0; }, 2000));
    EXPECT_EQ(pace(), ReadingPace::Normal);
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("1"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("1"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentFile(), QStringLiteral("dat/p01"));
    EXPECT_EQ(lineAfter(30'000), 1);
    // One Tab skips again.
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(pace(), ReadingPace::Skip);
}

// Tab is seen while no page waits: a timed wait ends at once. Enter and
// Space still do nothing then.
TEST_F(ReaderTest, TabIsSeenDuringATimedWait)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("0 20"),
                              QStringLiteral("8 1 ,二"), QStringLiteral("C")});
    onName = [](NameEntryDialog& dialog) { click(dialog.Command2()); };
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    ASSERT_TRUE(window->runner().tm_Wait().isEnabled());
    pressKey(*window, Qt::Key_Space);
    settle();
    EXPECT_EQ(line(), 2);
    const qint64 start = now();
    pressKey(*window, Qt::Key_Tab);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now(), start);
    EXPECT_EQ(line(), 3);
}

// --- the backlog ----------------------------------------------------------------

// It opens only over a page that waits: not while a page is typed, not in a
// timed wait.
TEST_F(ReaderTest, BacklogOpensOnlyWhileAPageWaits)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一二三四五六"), QStringLiteral("0 5"),
                              QStringLiteral("8 1 ,七"), QStringLiteral("8 1 ,八")});
    open();
    fixture.host().runFor(300);
    ASSERT_TRUE(window->runner().messages().isTyping());
    pressKey(*window, Qt::Key_PageUp);
    turnWheel(window->main(), 1);
    EXPECT_FALSE(backlog().isOpen());
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    ASSERT_TRUE(window->runner().tm_Wait().isEnabled());
    pressKey(*window, Qt::Key_PageUp);
    turnWheel(window->msg1(), 1);
    EXPECT_FALSE(backlog().isOpen());
    ASSERT_TRUE(runUntilWaiting());
    // The wheel turned down does not open it (it moves the page on).
    turnWheel(window->main(), -1);
    EXPECT_FALSE(backlog().isOpen());
    ASSERT_TRUE(runUntilWaiting());
    turnWheel(window->main(), 1);
    EXPECT_TRUE(backlog().isOpen());
    EXPECT_FALSE(backlog().isHidden());
    EXPECT_EQ(backlog().geometry(), window->rect());
}

// While it is open nothing moves the page on: not Enter, not Space, not the
// next-marker, not Ctrl held; the automatic advance holds, and starts afresh
// when it closes.
TEST_F(ReaderTest, NothingAdvancesWhileTheBacklogIsOpenAndTheAutoAdvanceHolds)
{
    fixture.state().MessageType = 1;
    fixture.writeScenario(0, pages(5));
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(2000);
    pressKey(*window, Qt::Key_PageUp);
    ASSERT_TRUE(backlog().isOpen());
    EXPECT_FALSE(window->runner().tm_Auto().isEnabled());
    pressKey(*window, Qt::Key_Return);
    pressKey(*window, Qt::Key_Space);
    pressKey(*window, Qt::Key_Tab);
    click(window->lbl_Next());
    holdCtrl();
    EXPECT_EQ(lineAfter(10'000), 1);
    releaseCtrl();
    EXPECT_EQ(pace(), ReadingPace::Normal);
    EXPECT_TRUE(backlog().isOpen());

    pressKey(*window, Qt::Key_Escape);
    EXPECT_FALSE(backlog().isOpen());
    const qint64 closed = now();
    fixture.host().runUntil([this] { return line() == 2; });
    EXPECT_EQ(now() - closed, 3000);
    // And Enter works again.
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_EQ(line(), 3);
}

// The backlog keeps the last 200 pages of the window, oldest at the top and
// each under its speaker's name, the name put in for "＠"; it opens at the
// newest.
TEST_F(ReaderTest, BacklogShowsTheLast200PagesWithTheirSpeakers)
{
    QStringList lines;
    for (int page = 1; page <= 250; ++page)
        lines << (page % 2 == 0 ? QStringLiteral("8 1 ＠,頁%1") : QStringLiteral("8 1 ,頁%1"))
                     .arg(page);
    lines << QStringLiteral("9 2 語り手,流れる頁") << QStringLiteral("8 3 ,最後の頁,二行目");
    fixture.writeScenario(0, lines);
    fixture.state().CharaName = QStringLiteral("ユウ");
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Tab);
    fixture.host().runUntil([this] { return line() == 252 && waiting(); }, 60'000);
    pressKey(*window, Qt::Key_Tab);
    ASSERT_EQ(line(), 252);

    turnWheel(window->main(), 1);
    ASSERT_TRUE(backlog().isOpen());
    QStringList texts;
    QStringList names;
    for (const BacklogView::Row& row : backlog().rows()) {
        if (row.kind == BacklogView::Row::Kind::Text)
            texts << row.text;
        else if (row.kind == BacklogView::Row::Kind::Name)
            names << row.text;
    }
    // Pages 53 to 250, the passing page and the last one: 200 pages.
    ASSERT_EQ(texts.size(), 201);
    EXPECT_EQ(texts.first(), QStringLiteral("頁53"));
    EXPECT_EQ(texts.mid(197), (QStringList{QStringLiteral("頁250"), QStringLiteral("流れる頁"),
                                           QStringLiteral("最後の頁"), QStringLiteral("二行目")}));
    EXPECT_EQ(names.size(), 100);
    EXPECT_EQ(names.first(), QStringLiteral("ユウ"));
    EXPECT_EQ(names.last(), QStringLiteral("語り手"));
    EXPECT_GT(backlog().scrollBar().maximum(), 0);
    EXPECT_EQ(backlog().scrollPosition(), backlog().scrollBar().maximum());
}

// The wheel, PageUp and PageDown and the arrows scroll; the wheel turned down
// past the end closes it, and so does a right click.
TEST_F(ReaderTest, BacklogScrollsAndClosesPastTheEndOrOnARightClick)
{
    QStringList lines = pages(40);
    fixture.writeScenario(0, lines);
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Tab);
    fixture.host().runUntil([this] { return line() == 40 && waiting(); }, 60'000);
    pressKey(*window, Qt::Key_Tab);

    pressKey(*window, Qt::Key_PageUp);
    ASSERT_TRUE(backlog().isOpen());
    const int end = backlog().scrollPosition();
    const int page = backlog().scrollBar().pageStep();
    pressKey(*window, Qt::Key_PageUp);
    EXPECT_EQ(backlog().scrollPosition(), end - page);
    pressKey(*window, Qt::Key_Up);
    EXPECT_EQ(backlog().scrollPosition(), end - page - 18);
    pressKey(*window, Qt::Key_Down);
    pressKey(*window, Qt::Key_PageDown);
    EXPECT_EQ(backlog().scrollPosition(), end);
    turnWheel(backlog(), 1);
    EXPECT_EQ(backlog().scrollPosition(), end - 3 * 18);
    // Back to the end, and then past it.
    turnWheel(backlog(), -1);
    EXPECT_EQ(backlog().scrollPosition(), end);
    EXPECT_TRUE(backlog().isOpen());
    turnWheel(backlog(), -1);
    EXPECT_FALSE(backlog().isOpen());
    EXPECT_EQ(line(), 40);

    turnWheel(window->main(), 1);
    ASSERT_TRUE(backlog().isOpen());
    click(backlog(), Qt::RightButton);
    EXPECT_FALSE(backlog().isOpen());
    EXPECT_EQ(line(), 40);
    EXPECT_EQ(settingsOpened, 0);
}

// --- clicking the text ----------------------------------------------------------

// A click on the text box or the name box moves a waiting page on.
TEST_F(ReaderTest, ClickOnTheTextOrTheNameMovesAWaitingPageOn)
{
    fixture.writeScenario(
        0, {QStringLiteral("8 1 一,一"), QStringLiteral("8 1 二,二"), QStringLiteral("8 1 三,三")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    click(window->msg1());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 2);
    click(window->msg0());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 3);
    EXPECT_EQ(settingsOpened, 0);
}

// While a page types, a click draws the rest of it at once; the page then
// waits for the player as usual.
TEST_F(ReaderTest, ClickWhileAPageTypesDrawsItWholeAndItWaits)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一二三四五六七八九十"), QStringLiteral("8 1 ,次の頁")});
    std::vector<qint64> typedAt;
    open();
    window->msg1().surface().setRefreshHandler([&] { typedAt.push_back(now()); });
    fixture.host().at(350, [this] { click(window->msg1()); });
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now(), 350);
    // Cleared at 100, three characters by 350, the other seven at the click.
    EXPECT_EQ(typedAt,
              (std::vector<qint64>{100, 100, 200, 300, 350, 350, 350, 350, 350, 350, 350}));
    EXPECT_EQ(lineAfter(30'000), 1);
    EXPECT_TRUE(waiting());
}

// --- copying the page -----------------------------------------------------------

TEST_F(ReaderTest, CtrlCCopiesThePageWithTheNamePutIn)
{
    fixture.writeScenario(0, {QStringLiteral("8 2 ＠,「＠です」,,三行目の＠")});
    fixture.state().CharaName = QStringLiteral("ユウ");
    QGuiApplication::clipboard()->setText(QStringLiteral("前から"));
    open();
    // An empty text box copies nothing.
    pressKey(*window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("前から"));
    ASSERT_TRUE(runUntilWaiting());
    holdCtrl();
    holdKey(*window, Qt::Key_C, Qt::ControlModifier);
    releaseKey(*window, Qt::Key_C, Qt::ControlModifier);
    releaseCtrl();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("ユウ\n「ユウです」\n\n三行目のユウ"));
    EXPECT_EQ(lineAfter(1000), 1);
}

// --- assistive technology -------------------------------------------------------

// The text box gives assistive technology the whole page once it is typed
// out, speaker first, and nothing while it is typed. (That each change is
// announced is seen by a real client: tests/e2e/reader_test.sh.)
TEST_F(ReaderTest, TheTextBoxReadsThePageOnceItIsTypedOut)
{
    fixture.state().MessageSpeed = 1;
    fixture.state().CharaName = QStringLiteral("ユウ");
    fixture.writeScenario(0, {QStringLiteral("8 1 ＠,はい、,＠です"), QStringLiteral("8 1 ,次")});
    open();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&window->msg1());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->textInterface(), nullptr);
    EXPECT_EQ(box->role(), QAccessible::StaticText);
    EXPECT_TRUE(box->state().readOnly);

    fixture.host().runFor(300);
    EXPECT_EQ(box->text(QAccessible::Name), QString());
    EXPECT_EQ(box->textInterface()->characterCount(), 0);
    ASSERT_TRUE(runUntilWaiting());
    const QString page = QStringLiteral("ユウ\nはい、\nユウです");
    EXPECT_EQ(box->text(QAccessible::Name), page);
    EXPECT_EQ(box->textInterface()->text(0, box->textInterface()->characterCount()), page);
    EXPECT_EQ(box->textInterface()->text(3, 6), QStringLiteral("はい、"));
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_EQ(box->text(QAccessible::Name), QString());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("次"));
}

} // namespace lumieno::testing::reading

// Enter or Space while a page is typed, the wheel turned down, A, the tag.
namespace lumieno::testing {
namespace {

QStringList pages(int count)
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 ,頁%1の文はここまで").arg(page);
    return lines;
}

class ReaderKeysTest : public RunnerTest
{
protected:
    int line() const { return window->runner().currentLine(); }
    bool typing() const { return window->runner().messages().isTyping(); }
    ReadingIndicator& indicator() const { return window->reader().indicator(); }
    // A key press as the window system sends it, auto-repeated or not.
    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(window->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(window->windowHandle(), &release);
    }
    // The wheel turned by angle (120 a notch, up positive) over the scene.
    void turnBy(int angle)
    {
        QWidget& scene = window->main();
        const QPointF inWindow = scene.mapTo(window.get(), scene.rect().center());
        QWheelEvent wheel(inWindow, window->mapToGlobal(inWindow), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window->windowHandle(), &wheel);
    }
    QString indicatorRead() const
    {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&indicator());
        return read ? read->text(QAccessible::Name) : QStringLiteral("(nothing)");
    }
};

// --- Enter or Space while a page is typed ------------------------------------------

struct TypedKeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool showsTheRest;
};

class TypedPageKey : public ReaderKeysTest, public ::testing::WithParamInterface<TypedKeyCase>
{
};

// The key draws the rest of the page at once, as a click on the text does;
// the page then waits, and a second press moves it on as usual.
TEST_P(TypedPageKey, KeyWhileAPageIsTypedShowsTheRestAndASecondMovesOn)
{
    const TypedKeyCase& c = GetParam();
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(
        0, {QStringLiteral("8 1 ,一二三四五六七八九十"), QStringLiteral("8 1 ,次の頁")});
    std::vector<qint64> typedAt;
    open();
    window->msg1().surface().setRefreshHandler([&] { typedAt.push_back(now()); });
    fixture.host().at(350, [&] { sendKey(c.key, c.modifiers, c.autoRepeat); });
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 1);
    if (!c.showsTheRest) {
        // Typed out at its own pace: ten characters from 100 ms on.
        EXPECT_EQ(now(), 100 + 10 * 100);
        return;
    }
    EXPECT_EQ(now(), 350);
    // Cleared at 100, three characters by 350, the other seven at the key.
    EXPECT_EQ(typedAt,
              (std::vector<qint64>{100, 100, 200, 300, 350, 350, 350, 350, 350, 350, 350}));
    EXPECT_EQ(line(), 1);
    fixture.host().runFor(30'000);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(line(), 1);
    sendKey(c.key, c.modifiers, false);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedPageKey,
    ::testing::Values(TypedKeyCase{"Return", Qt::Key_Return, Qt::NoModifier, false, true},
                      TypedKeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, false, true},
                      TypedKeyCase{"Space", Qt::Key_Space, Qt::NoModifier, false, true},
                      TypedKeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, false, true},
                      // Held down from the page before, Enter reads a page at a time as it
                      // always did.
                      TypedKeyCase{"HeldReturn", Qt::Key_Return, Qt::NoModifier, true, false},
                      TypedKeyCase{"HeldSpace", Qt::Key_Space, Qt::NoModifier, true, false},
                      // With Ctrl or Alt it is another key (Alt and Enter is full screen).
                      TypedKeyCase{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, false, false},
                      TypedKeyCase{"AltReturn", Qt::Key_Return, Qt::AltModifier, false, false},
                      TypedKeyCase{"OtherKey", Qt::Key_X, Qt::NoModifier, false, false}),
    CaseName());

// During a timed wait no page is typed: Enter and Space do nothing, as ever.
TEST_F(ReaderKeysTest, EnterDuringATimedWaitDoesNothing)
{
    fixture.writeScenario(0, {QStringLiteral("0 3"), QStringLiteral("8 1 ,頁")});
    open();
    fixture.host().runFor(1000);
    ASSERT_TRUE(window->runner().tm_Wait().isEnabled());
    pressKey(*window, Qt::Key_Return);
    pressKey(*window, Qt::Key_Space);
    settle();
    EXPECT_TRUE(window->runner().tm_Wait().isEnabled());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(now(), 100 + 3000);
}

// --- the wheel turned down -------------------------------------------------------------

// A notch down moves a waiting page on, as Enter does; while a page is typed
// it does nothing, and leaves nothing behind for later.
TEST_F(ReaderKeysTest, WheelDownMovesAWaitingPageOnAsEnterDoes)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(4));
    open();
    ASSERT_TRUE(runUntilWaiting());
    turnBy(-120);
    settle();
    EXPECT_EQ(line(), 2);
    ASSERT_TRUE(typing());
    turnBy(-120);
    turnBy(-60);
    settle();
    EXPECT_TRUE(typing());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 2);
    // A wheel of finer steps (a touchpad) moves it on once they add up to a
    // notch: the half notch turned while typing counts for nothing.
    turnBy(-60);
    settle();
    EXPECT_EQ(line(), 2);
    turnBy(-60);
    settle();
    EXPECT_EQ(line(), 3);
    EXPECT_EQ(settingsOpened, 0);
}

// With the backlog open, the wheel turned down scrolls it and closes it past
// its end; the page moves on only with a notch after that.
TEST_F(ReaderKeysTest, WheelDownWithTheBacklogOpenScrollsItFirst)
{
    fixture.writeScenario(0, pages(40));
    open();
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Tab);
    fixture.host().runUntil([this] { return line() == 39 && waiting(); }, 60'000);
    pressKey(*window, Qt::Key_Tab);
    ASSERT_EQ(line(), 39);
    turnBy(120); // opens it at the newest page
    turnBy(120); // and scrolls back
    ASSERT_TRUE(window->reader().backlog().isOpen());
    turnBy(-120); // to the end again
    EXPECT_TRUE(window->reader().backlog().isOpen());
    turnBy(-120); // past it
    EXPECT_FALSE(window->reader().backlog().isOpen());
    settle();
    EXPECT_EQ(line(), 39);
    turnBy(-120);
    settle();
    EXPECT_EQ(line(), 40);
}

// --- A: automatic advance ------------------------------------------------------------

// A turns the automatic advance on and off, stores it as the settings dialog
// does, and starts or stops the countdown of the page that waits; the
// settings dialog then shows what A chose.
TEST_F(ReaderKeysTest, ATogglesTheAutomaticAdvanceAndStoresItAsTheSettingsDialogDoes)
{
    fixture.state().MessageTimer = 2;
    fixture.writeScenario(0, pages(6));
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(5000);
    EXPECT_EQ(line(), 1);
    EXPECT_TRUE(indicator().isHidden());

    pressKey(*window, Qt::Key_A);
    EXPECT_EQ(fixture.state().MessageType, 1);
    EXPECT_EQ(fixture.stored(QStringLiteral("Message_type")), QStringLiteral("1"));
    // All the display settings, as the dialog's OK writes them.
    EXPECT_EQ(fixture.stored(QStringLiteral("Message_timer")), QStringLiteral("2"));
    EXPECT_EQ(fixture.stored(QStringLiteral("Chara_nm")), fixture.state().CharaName);
    EXPECT_TRUE(indicator().isVisible());
    EXPECT_EQ(indicatorRead(), QStringLiteral("オート"));
    const qint64 pressed = now();
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 2; }));
    EXPECT_EQ(now() - pressed, 2000);
    ASSERT_TRUE(runUntilWaiting());
    const qint64 waited = now();
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 3; }));
    EXPECT_EQ(now() - waited, 2000);

    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(1000);
    pressKey(*window, Qt::Key_A);
    EXPECT_EQ(fixture.state().MessageType, 0);
    EXPECT_EQ(fixture.stored(QStringLiteral("Message_type")), QStringLiteral("0"));
    EXPECT_FALSE(window->runner().tm_Auto().isEnabled());
    EXPECT_TRUE(indicator().isHidden());
    fixture.host().runFor(60'000);
    EXPECT_EQ(line(), 3);

    pressKey(*window, Qt::Key_A);
    onSettings = [](SettingsDialog& dialog) { EXPECT_TRUE(dialog.Option2(1).isChecked()); };
    click(window->main());
    settle();
    EXPECT_EQ(settingsOpened, 1);
}

// A while a page is typed: the page, once typed out, waits for the interval
// and moves on by itself.
TEST_F(ReaderKeysTest, AWhileAPageIsTypedAppliesWhenItWaits)
{
    fixture.state().MessageSpeed = 1;
    fixture.state().MessageTimer = 3;
    fixture.writeScenario(0, pages(3));
    open();
    fixture.host().runFor(300);
    ASSERT_TRUE(typing());
    pressKey(*window, Qt::Key_A);
    EXPECT_TRUE(typing());
    ASSERT_TRUE(runUntilWaiting());
    const qint64 typedOut = now();
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 2; }));
    EXPECT_EQ(now() - typedOut, 3000);
}

struct AKeyCase
{
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
};

class AKeyIgnored : public ReaderKeysTest, public ::testing::WithParamInterface<AKeyCase>
{
};

// Only A alone, pressed anew, toggles: a held A does not flicker it, and A
// with Ctrl, Alt or Shift is another key.
TEST_P(AKeyIgnored, OnlyAPressedAloneToggles)
{
    fixture.writeScenario(0, pages(2));
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.store(QStringLiteral("Message_type"), QStringLiteral("0"));
    sendKey(Qt::Key_A, GetParam().modifiers, GetParam().autoRepeat);
    settle();
    EXPECT_EQ(fixture.state().MessageType, 0);
    EXPECT_EQ(fixture.stored(QStringLiteral("Message_type")), QStringLiteral("0"));
    EXPECT_TRUE(indicator().isHidden());
    EXPECT_EQ(line(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, AKeyIgnored,
                         ::testing::Values(AKeyCase{"Held", Qt::NoModifier, true},
                                           AKeyCase{"CtrlA", Qt::ControlModifier, false},
                                           AKeyCase{"AltA", Qt::AltModifier, false},
                                           AKeyCase{"ShiftA", Qt::ShiftModifier, false}),
                         CaseName());

// --- the tag of skipping and automatic advance -----------------------------------

// It shows skipping while Tab or a held Ctrl skips, automatic advance while
// it is on (chosen in the settings dialog too, once A has been used), both
// at once, and nothing otherwise; assistive technology reads what it shows.
TEST_F(ReaderKeysTest, TagShowsSkippingAndAutomaticAdvance)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(40));
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_TRUE(indicator().isHidden());
    // In the message panel's frame, clear of the name box and the text box.
    const QRect panel(0, 400, 604, 121);
    EXPECT_TRUE(panel.contains(indicator().geometry()));
    EXPECT_FALSE(indicator().geometry().intersects(window->msg0().geometry()));
    EXPECT_FALSE(indicator().geometry().intersects(window->msg1().geometry()));

    pressKey(*window, Qt::Key_Tab);
    EXPECT_TRUE(indicator().isVisible());
    EXPECT_EQ(indicator().text(), QStringLiteral("スキップ"));
    EXPECT_EQ(indicatorRead(), QStringLiteral("スキップ"));
    pressKey(*window, Qt::Key_A);
    EXPECT_EQ(indicatorRead(), QStringLiteral("スキップ・オート"));
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(indicatorRead(), QStringLiteral("オート"));
    pressKey(*window, Qt::Key_A);
    EXPECT_TRUE(indicator().isHidden());

    // Ctrl held: from when skipping starts until it is let go.
    ASSERT_TRUE(runUntilWaiting());
    holdKey(*window, Qt::Key_Control);
    fixture.host().runFor(SkipControl::kHoldMs - 1);
    EXPECT_TRUE(indicator().isHidden());
    fixture.host().runFor(1);
    EXPECT_EQ(indicatorRead(), QStringLiteral("スキップ"));
    releaseKey(*window, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(indicator().isHidden());

    // The settings dialog's choice shows once it closes.
    ASSERT_TRUE(runUntilWaiting());
    onSettings = [](SettingsDialog& dialog) { click(dialog.Option2(1)); };
    click(window->main());
    settle();
    EXPECT_EQ(fixture.state().MessageType, 1);
    EXPECT_EQ(indicatorRead(), QStringLiteral("オート"));
}

// Automatic advance chosen in the settings dialog alone, or stored from an
// earlier run, shows no tag: the panel stays as it was for a reader who never
// presses A.
TEST_F(ReaderKeysTest, AutoAdvanceWithoutTheKeyShowsNoTag)
{
    fixture.state().MessageType = 1;
    fixture.writeScenario(0, pages(6));
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_TRUE(window->runner().tm_Auto().isEnabled());
    EXPECT_TRUE(indicator().isHidden());

    onSettings = [](SettingsDialog& dialog) { click(dialog.Option2(0)); };
    click(window->main());
    settle();
    EXPECT_EQ(fixture.state().MessageType, 0);
    onSettings = [](SettingsDialog& dialog) { click(dialog.Option2(1)); };
    click(window->main());
    settle();
    EXPECT_EQ(fixture.state().MessageType, 1);
    EXPECT_TRUE(indicator().isHidden());
}

// Skipping that reading stops by itself (here the settings dialog at the end
// of the prologue) takes its tag with it.
TEST_F(ReaderKeysTest, TagGoesWhenReadingStopsSkipping)
{
    fixture.writeScenario(0, pages(3));
    fixture.writeScenario(1, pages(1));
    open();
    ASSERT_TRUE(runUntilWaiting());
    bool tagDuringDialog = true;
    onSettings = [&](SettingsDialog&) { tagDuringDialog = indicator().isVisible(); };
    pressKey(*window, Qt::Key_Tab);
    EXPECT_TRUE(indicator().isVisible());
    ASSERT_TRUE(fixture.host().runUntil([this] { return settingsOpened == 1; }, 10'000));
    EXPECT_FALSE(tagDuringDialog);
    EXPECT_TRUE(indicator().isHidden());
}

} // namespace
} // namespace lumieno::testing
