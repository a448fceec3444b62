// The keys and the wheel readers expect, on simulated time: Enter or Space
// while a page is typed, the wheel turned down at a waiting page, A for the
// automatic advance, and the tag in the message panel's corner that shows
// skipping and automatic advance.

#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "platform/host/timer.h"
#include "screens/reader/reader_controls.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/option_button.h"
#include "screens/widgets/reading_indicator.h"
#include "script/runner_fixture.h"
#include "support/case_name.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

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
