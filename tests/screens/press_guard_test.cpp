// A window the story opens takes no press meant for the page before it: no
// Enter, Space or click in its first 0.4 s, no key held from before; a
// deliberate press after that works. The guard's rule, then each window the
// story opens (the name dialog, the settings after the prologue, an error
// box), on simulated time, with the input sent as the windowing system sends
// it.

#include "platform/display/surface_view.h"
#include "platform/host/message_box.h"
#include "platform/host/sim_host.h"
#include "screens/actions/press_guard.h"
#include "script/runner_fixture.h"
#include "support/case_name.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

namespace lumieno::testing {
namespace {

constexpr qint64 kGuard = PressGuard::kGuardMs;

// --- the rule --------------------------------------------------------------------------

struct Input
{
    qint64 atMs; // after the window showed
    QEvent::Type type;
    int keyOrButton;
    bool autoRepeat;
    bool heldBack;
};

struct RuleCase
{
    const char* name;
    std::vector<Input> inputs;
};

class GuardRule : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(GuardRule, HoldsBackWhatWasMeantForThePageBefore)
{
    SimHost host;
    Window window(host);
    auto* guard = new PressGuard(window);
    window.show();
    for (const Input& input : GetParam().inputs) {
        host.runFor(input.atMs - host.now());
        bool heldBack = false;
        if (input.type == QEvent::KeyPress) {
            const QKeyEvent key(input.type, input.keyOrButton, Qt::NoModifier, QString(),
                                input.autoRepeat);
            heldBack = guard->holdsBack(key, host.now());
        } else {
            const auto button = static_cast<Qt::MouseButton>(input.keyOrButton);
            const QMouseEvent mouse(
                input.type, QPointF(1, 1), QPointF(1, 1), button,
                input.type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
            heldBack = guard->holdsBack(mouse, host.now());
        }
        EXPECT_EQ(heldBack, input.heldBack) << input.atMs << " ms";
    }
}

constexpr auto kPress = QEvent::KeyPress;
constexpr auto kDown = QEvent::MouseButtonPress;
constexpr auto kUp = QEvent::MouseButtonRelease;

INSTANTIATE_TEST_SUITE_P(
    Presses, GuardRule,
    ::testing::Values(RuleCase{"EnterAtOnce", {{0, kPress, Qt::Key_Return, false, true}}},
                      RuleCase{"EnterJustBeforeTheEnd",
                               {{kGuard - 1, kPress, Qt::Key_Return, false, true}}},
                      RuleCase{"EnterAtTheEnd", {{kGuard, kPress, Qt::Key_Return, false, false}}},
                      RuleCase{"KeypadEnterEarly", {{300, kPress, Qt::Key_Enter, false, true}}},
                      RuleCase{"SpaceEarly", {{300, kPress, Qt::Key_Space, false, true}}},
                      // Typing a name at once is the reader's own.
                      RuleCase{"LetterAtOnce", {{0, kPress, Qt::Key_H, false, false}}},
                      RuleCase{"EnterHeldFromBefore", {{1000, kPress, Qt::Key_Return, true, true}}},
                      RuleCase{"LetterHeldFromBefore", {{1000, kPress, Qt::Key_A, true, true}}},
                      RuleCase{"SpaceHeldHere",
                               {{500, kPress, Qt::Key_Space, false, false},
                                {530, kPress, Qt::Key_Space, true, false}}},
                      RuleCase{"EarlyClick",
                               {{300, kDown, Qt::LeftButton, false, true},
                                {320, kUp, Qt::LeftButton, false, true}}},
                      // Let go after the guard's time, a click pressed early is still no click.
                      RuleCase{"EarlyPressLateRelease",
                               {{300, kDown, Qt::LeftButton, false, true},
                                {600, kUp, Qt::LeftButton, false, true}}},
                      RuleCase{"LateClick",
                               {{kGuard, kDown, Qt::LeftButton, false, false},
                                {kGuard + 20, kUp, Qt::LeftButton, false, false}}}),
    CaseName());

// A controller's inputs: one that answers the window (A, as Enter does) is
// held back in the first 0.4 s, anything else is not; the repeats of an input
// held from before the window, or held back, are held back too.
struct ButtonInput
{
    qint64 atMs; // after the window showed
    const char* input;
    bool repeat;
    bool answers;
    bool heldBack;
};

struct ButtonRuleCase
{
    const char* name;
    std::vector<ButtonInput> inputs;
};

class GuardButtonRule : public ::testing::TestWithParam<ButtonRuleCase>
{
};

TEST_P(GuardButtonRule, HoldsBackWhatWasMeantForThePageBefore)
{
    SimHost host;
    Window window(host);
    auto* guard = new PressGuard(window);
    window.show();
    for (const ButtonInput& input : GetParam().inputs) {
        host.runFor(input.atMs - host.now());
        EXPECT_EQ(guard->holdsBackButton(QString::fromLatin1(input.input), input.repeat,
                                         input.answers, host.now()),
                  input.heldBack)
            << input.atMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GuardButtonRule,
    ::testing::Values(
        ButtonRuleCase{"AAtOnce", {{0, "a", false, true, true}}},
        ButtonRuleCase{"AJustBeforeTheEnd", {{kGuard - 1, "a", false, true, true}}},
        ButtonRuleCase{"AAtTheEnd", {{kGuard, "a", false, true, false}}},
        // Moving the focus at once is the reader's own.
        ButtonRuleCase{"DpadAtOnce", {{0, "dpdown", false, false, false}}},
        ButtonRuleCase{"AHeldFromBefore", {{900, "a", true, true, true}}},
        ButtonRuleCase{"DpadHeldFromBefore", {{900, "dpdown", true, false, true}}},
        ButtonRuleCase{"DpadHeldHere",
                       {{100, "dpdown", false, false, false}, {600, "dpdown", true, false, false}}},
        // Held back at its press, its repeats after the guard's time are still no press.
        ButtonRuleCase{"EarlyAHeldOn",
                       {{100, "a", false, true, true}, {700, "a", true, true, true}}}),
    CaseName());

// --- the windows the story opens ------------------------------------------------------

// A click as the windowing system delivers it: on the native window, at the
// middle of the control.
void clickThroughTheWindow(QWidget& control)
{
    QWidget& window = *control.window();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control.mapTo(&window, control.rect().center()));
}

// Enter held down since before, repeating by itself.
void heldEnter(QWidget& window)
{
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window.windowHandle(), &held);
}

class StoryWindows : public RunnerTest
{
};

struct EarlyCase
{
    const char* name;
    qint64 afterMs; // after the Enter that ended the page before
    std::function<void(NameEntryDialog&)> press;
};

class NameDialogEarly : public StoryWindows, public ::testing::WithParamInterface<EarlyCase>
{
};

// Reading the prologue with Enter: a second press 0.3 s after the one that
// ended the page before the name dialog is no answer to it. The dialog stays
// open with the offered name selected, and a deliberate Enter takes it.
TEST_P(NameDialogEarly, APressMeantForThePageLeavesTheDialogOpen)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,名前を聞く前の頁"), QStringLiteral("C"),
                              QStringLiteral("8 1 ,＠です")});
    NameEntryDialog* asked = nullptr;
    onName = [&](NameEntryDialog& dialog) { asked = &dialog; };
    open();
    ASSERT_TRUE(runUntilWaiting());
    const qint64 ended = now();
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([&] { return asked != nullptr; }, 1000));
    EXPECT_EQ(now(), ended);

    fixture.host().runFor(GetParam().afterMs);
    GetParam().press(*asked);
    settle();
    ASSERT_FALSE(asked->isUnloaded()) << "the press answered the dialog";
    EXPECT_EQ(asked->Text1().text(), kDefaultName);
    EXPECT_EQ(asked->Text1().selectedText(), kDefaultName);
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("<absent>"));

    if (now() < ended + kGuard)
        fixture.host().runFor(ended + kGuard - now());
    QTest::keyClicks(&asked->Text1(), QStringLiteral("Kai"));
    pressKey(*asked, Qt::Key_Return);
    EXPECT_TRUE(asked->isUnloaded());
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("Kai"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentLine(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, NameDialogEarly,
    ::testing::Values(
        EarlyCase{"DoubleEnter", 300, [](NameEntryDialog& d) { pressKey(d, Qt::Key_Return); }},
        EarlyCase{"EnterJustBeforeTheGuardEnds", kGuard - 1,
                  [](NameEntryDialog& d) { pressKey(d, Qt::Key_Return); }},
        EarlyCase{"DoubleSpace", 300, [](NameEntryDialog& d) { pressKey(d, Qt::Key_Space); }},
        EarlyCase{"ClickOnOk", 300,
                  [](NameEntryDialog& d) { clickThroughTheWindow(d.Command2()); }},
        EarlyCase{"EnterHeldFromThePage", 600, [](NameEntryDialog& d) { heldEnter(d); }}),
    CaseName());

// The settings after the prologue come up at the Enter that ended it: a
// second Enter 0.3 s later is no OK; one after the guard's time is, and the
// story goes on. The settings the reader opens with a click on the scene
// take Enter at once, as ever.
TEST_F(StoryWindows, TheSettingsAfterThePrologueTakeNoEnterMeantForThePage)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,終わりの頁")});
    fixture.writeScenario(1, {QStringLiteral("8 1 ,第一章")});
    SettingsDialog* shown = nullptr;
    onSettings = [&](SettingsDialog& dialog) { shown = &dialog; };
    settingsReadingMs = 600'000; // left to the test
    open();
    ASSERT_TRUE(runUntilWaiting());

    click(window->main());
    ASSERT_TRUE(fixture.host().runUntil([&] { return shown != nullptr; }, 1000));
    SettingsDialog* ownSettings = shown;
    pressKey(*ownSettings, Qt::Key_Return);
    EXPECT_TRUE(ownSettings->isUnloaded()) << "the reader's own settings take Enter at once";
    shown = nullptr;

    const qint64 ended = now();
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([&] { return shown != nullptr; }, 1000));
    EXPECT_EQ(now(), ended);
    fixture.host().runFor(300);
    pressKey(*shown, Qt::Key_Return);
    clickThroughTheWindow(shown->Command1());
    EXPECT_FALSE(shown->isUnloaded());
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("<absent>"));

    fixture.host().runFor(kGuard - 300);
    pressKey(*shown, Qt::Key_Return);
    EXPECT_TRUE(shown->isUnloaded());
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("1"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentFile(), QStringLiteral("dat/p01"));
}

// An error in the scenario comes up as the page before it moves on: an
// Enter or a click meant for that page leaves the message standing; once it
// has stood for the guard's time, a click on OK closes it, and the window.
TEST_F(StoryWindows, AnErrorBoxTakesNoPressMeantForThePage)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,頁"), QStringLiteral("3 07")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    qint64 shownAt = -1;
    std::vector<bool> openAfter;
    int step = 0;
    // The player at the box: presses on at once and 0.3 s later, as at the
    // page, then reads it and closes it.
    fixture.host().setIdleHandler([&] {
        auto* box = qobject_cast<MessageBox*>(fixture.host().topModal());
        if (!box || box->isUnloaded())
            return false;
        auto* ok = box->findChild<QPushButton*>();
        switch (step++) {
        case 0:
            shownAt = now();
            pressKey(*box, Qt::Key_Return);
            break;
        case 1:
            fixture.host().stall(300);
            pressKey(*box, Qt::Key_Space);
            clickThroughTheWindow(*ok);
            break;
        default:
            fixture.host().stall(kGuard - 300);
            clickThroughTheWindow(*ok);
            break;
        }
        openAfter.push_back(!box->isUnloaded());
        return true;
    });
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->isUnloaded(); }, 10'000));
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(now(), shownAt + kGuard);
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty()) << "the box was closed by the player";
}

} // namespace
} // namespace lumieno::testing
