// Each key, click and wheel turn of the README's table of keys reaches its
// action, in each window that offers it: one named table per window, the
// input sent as the windowing system sends it. And an action triggered by
// name does what its key does.

#include "platform/display/surface_view.h"
#include "screens/actions/press_guard.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/sound_volume.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/menu_view.h"
#include "screens/windows/bookmarks_window.h"
#include "screens/windows/chapter_select.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/resume_dialog.h"
#include "screens/windows/title_screen.h"
#include "script/runner_fixture.h"
#include "state/bookmark_shelf.h"
#include "state/sound_settings.h"
#include "support/case_name.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace lumieno::testing {
namespace {

using A = ReaderAction;

// A key alone, as the windowing system sends one pressed while its
// modifiers are already held.
void sendKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Press and release carry the same modifiers, and no press of the modifier itself is sent.
    // That matters because Ctrl alone is bound to SkipReadHeld: sending it before the C of Ctrl+C
    // would put a second action in the list.
    holdKey(window, key, modifiers);
    releaseKey(window, key, modifiers);
}

// The actions done in a set, presses only, in order.
class Done
{
public:
    // May be called for several sets. All of them write to the one list, in the order the actions
    // are done, so the list tells what was done but not by which set. The listener holds a pointer
    // to this object, so a Done must stay where it is while it watches.
    void watch(ActionSet& actions)
    {
        m_listening.push_back(actions.listen([this](ReaderAction action, const ActionInput& input) {
            // A key sent by sendKey() is also released. Counting an action reported again at
            // release would make one key look like two.
            if (!input.release)
                m_actions.push_back(action);
        }));
    }
    const std::vector<ReaderAction>& actions() const { return m_actions; }

private:
    std::vector<ReaderAction> m_actions;
    // Declared after m_actions, so it is destroyed first: the listenings go while the list they
    // write to still exists.
    std::vector<Listening> m_listening;
};

// Turns a list of actions into text, so that a failed comparison prints names and not enum
// numbers. Two page turns give "next-page next-page", and an empty list gives "(none)", which
// keeps "nothing was done" visible in the output.
std::string idOf(const std::vector<ReaderAction>& actions)
{
    std::string ids;
    for (ReaderAction action : actions) {
        if (!ids.empty())
            ids += ' ';
        // The id is appended with its length, since a QLatin1String need not end in a null
        // character.
        const QLatin1String id = infoOf(action).id;
        ids.append(id.data(), static_cast<size_t>(id.size()));
    }
    return ids.empty() ? "(none)" : ids;
}

// Scenario lines for pages 1 to count, one line a page. The number goes into the text, so no two
// pages read alike and a copied text tells which page it came from.
QStringList pages(int count)
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 話し手,頁%1の文はここまで続きます").arg(page);
    return lines;
}

// --- the game window and the backlog over it ---------------------------------------

enum class Reading
{
    Waits,       // a page waits
    SecondWaits, // the second page waits, the first read before it
    Typed,       // a page is being typed
    Backlog,     // the backlog is open over a waiting page
    Menu,        // the reader's menu is open over a waiting page
};

// One row of the game window's tables. The same name recurs among the tables (Tab is in Keys,
// Backlog and Menu); the prefix of the instantiation keeps those tests apart.
struct GameCase
{
    const char* name;
    // Where the test brings the window before it starts to listen.
    Reading state;
    // A function and not a key, because clicks and wheel turns need widgets that exist only once
    // the window is open.
    std::function<void(GameWindow&)> input;
    // None: the input reaches no action of the window's.
    std::optional<ReaderAction> action;
};

// The game window of a program that keeps bookmarks.
class BookmarkedTest : public RunnerTest
{
protected:
    // The constructor's body runs after shelf is built, and before a test body opens a window, so
    // the context already points to a complete shelf when the first window gets it.
    BookmarkedTest() { context.bookmarks = &shelf; }

    // Its path comes from the fixture's store. The fixture belongs to the base class and is
    // therefore built before the shelf.
    BookmarkShelf shelf{fixture.store().pathBeside(kApplication, kBookmarkFolderSuffix)};
};

// Joins the window fixture with a row of a table. The Keys, Backlog and Menu tables below all run
// through the one test body.
class GameWindowBindings : public BookmarkedTest, public ::testing::WithParamInterface<GameCase>
{
};

// Scenario and settings are written first, then the window is opened and driven to the state of
// the case. Only then does the listening start, the single input is sent, and what was done is
// compared with the row.
TEST_P(GameWindowBindings, TheInputReachesItsAction)
{
    const GameCase& c = GetParam();
    fixture.writeScenario(0, pages(40));
    // Set before open(), so that the first page is typed at this speed from its start and is still
    // being typed after the 300 ms below.
    if (c.state == Reading::Typed)
        fixture.state().MessageSpeed = 1;
    // Room to go louder and quieter.
    writeSoundSettings(fixture.store(), {50, false});
    open();
    // The assertion guards the meaning of the Typed rows: had the page already finished, Return
    // would be NextPage and not FinishPage, and the failure would point at the binding instead of
    // the timing.
    if (c.state == Reading::Typed) {
        fixture.host().runFor(300);
        ASSERT_TRUE(window->runner().messages().isTyping());
    } else {
        ASSERT_TRUE(runUntilWaiting());
    }
    if (c.state == Reading::SecondWaits) {
        pressKey(*window, Qt::Key_Return);
        ASSERT_TRUE(
            fixture.host().runUntil([this] { return window->runner().currentLine() == 2; }));
        ASSERT_TRUE(runUntilWaiting());
    }
    if (c.state == Reading::Backlog) {
        // Some pages to look back on.
        window->reader().skip().tabPressed();
        fixture.host().runUntil([this] { return window->runner().currentLine() == 30; }, 60'000);
        window->reader().skip().tabPressed();
        ASSERT_TRUE(runUntilWaiting());
        // Opened by a direct call and not by PageUp or the wheel, so that the Backlog rows do not
        // depend on bindings tested in the Keys table.
        ASSERT_TRUE(window->reader().openBacklog());
    }
    if (c.state == Reading::Menu) {
        // Return, Enter and Space choose the focused entry. Were its choice an action of the
        // window's, that action would be listed beside PressFocused and the row would fail,
        // although the key did what it should.
        ReaderMenu& menu = window->reader().menu();
        ASSERT_TRUE(window->reader().openMenu());
        // On an entry whose choice is no action of the window's.
        menu.view().focusEntry(menu.indexOf(MenuSetting::VoiceSlower));
    }
    // Created only now, so that what was done to reach the state, such as the Return that turned
    // to the second page, is not counted.
    Done done;
    // All three sets are watched in every state. An input that does its action in the menu and
    // also gets through to the reader shows up as a second id.
    done.watch(window->reader().actions());
    done.watch(window->reader().backlogActions());
    done.watch(window->reader().menu().actions());
    c.input(*window);
    // The whole list is compared, so a row passes only if its action was done once and nothing
    // else was. A row without an action is compared with "(none)" and passes only if none of the
    // three sets did anything.
    EXPECT_EQ(idOf(done.actions()),
              c.action ? idOf({*c.action}) : idOf(std::vector<ReaderAction>{}));
}

// The state decides between two actions of one input: Return, Space and a click on the text turn a
// waiting page but finish one that is being typed. Shift+Tab is sent as Key_Backtab with Shift,
// which is how Qt reports it, and keypad keys carry KeypadModifier. CtrlHeld uses holdKey() alone,
// so Ctrl is still down when the list is compared. A wheel turn of 1 is up, -1 is down.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameWindowBindings,
    ::testing::Values(
        GameCase{"ReturnAtAWaitingPage", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Return); }, A::NextPage},
        GameCase{"KeypadEnterAtAWaitingPage", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Enter, Qt::KeypadModifier); }, A::NextPage},
        GameCase{"SpaceAtAWaitingPage", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Space); }, A::NextPage},
        GameCase{"ClickOnTheMarker", Reading::Waits, [](GameWindow& w) { click(w.lbl_Next()); },
                 A::NextPage},
        GameCase{"ReturnWhileTyped", Reading::Typed,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Return); }, A::FinishPage},
        GameCase{"SpaceWhileTyped", Reading::Typed,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Space); }, A::FinishPage},
        GameCase{"ClickOnTheTextAtAWaitingPage", Reading::Waits,
                 [](GameWindow& w) { click(w.msg1()); }, A::NextPage},
        GameCase{"ClickOnTheNameAtAWaitingPage", Reading::Waits,
                 [](GameWindow& w) { click(w.msg0()); }, A::NextPage},
        GameCase{"ClickOnTheTextWhileTyped", Reading::Typed, [](GameWindow& w) { click(w.msg1()); },
                 A::FinishPage},
        GameCase{"ClickOnTheNameWhileTyped", Reading::Typed, [](GameWindow& w) { click(w.msg0()); },
                 A::FinishPage},
        GameCase{"WheelDownAtAWaitingPage", Reading::Waits,
                 [](GameWindow& w) { turnWheel(w.main(), -1); }, A::NextPage},
        GameCase{"A", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_A); }, A::AutoAdvance},
        GameCase{"V", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_V); }, A::ReadAloud},
        GameCase{"ClickOnTheScene", Reading::Waits, [](GameWindow& w) { click(w.main()); },
                 A::Settings},
        GameCase{"CtrlHeld", Reading::Waits,
                 [](GameWindow& w) { holdKey(w, Qt::Key_Control, Qt::ControlModifier); },
                 A::SkipReadHeld},
        GameCase{"Tab", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_Tab); },
                 A::SkipRead},
        GameCase{"ShiftTab", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Backtab, Qt::ShiftModifier); }, A::SkipAll},
        GameCase{"WheelUp", Reading::Waits, [](GameWindow& w) { turnWheel(w.main(), 1); },
                 A::Backlog},
        GameCase{"PageUp", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_PageUp); },
                 A::Backlog},
        GameCase{"CtrlC", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_C, Qt::ControlModifier); }, A::Copy},
        GameCase{"MenuKey", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_Menu); },
                 A::Menu},
        GameCase{"ShiftF10", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_F10, Qt::ShiftModifier); }, A::Menu},
        GameCase{"MenuKeyWhileTyped", Reading::Typed,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Menu); }, A::Menu},
        GameCase{"RightClickOnTheScene", Reading::Waits,
                 [](GameWindow& w) { click(w.main(), Qt::RightButton); }, A::Menu},
        GameCase{"RightClickOnTheText", Reading::Waits,
                 [](GameWindow& w) { click(w.msg1(), Qt::RightButton); }, A::Menu},
        GameCase{"RightClickOnTheName", Reading::Waits,
                 [](GameWindow& w) { click(w.msg0(), Qt::RightButton); }, A::Menu},
        GameCase{"RightClickOnTheMarker", Reading::Waits,
                 [](GameWindow& w) { click(w.lbl_Next(), Qt::RightButton); }, A::Menu},
        GameCase{"RightClickOnTheSceneWhileTyped", Reading::Typed,
                 [](GameWindow& w) { click(w.main(), Qt::RightButton); }, A::Menu},
        GameCase{"Plus", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Plus, Qt::ShiftModifier); }, A::VolumeUp},
        GameCase{"Equal", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_Equal); },
                 A::VolumeUp},
        GameCase{"KeypadPlus", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Plus, Qt::KeypadModifier); }, A::VolumeUp},
        GameCase{"Minus", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_Minus); },
                 A::VolumeDown},
        GameCase{"KeypadMinus", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Minus, Qt::KeypadModifier); },
                 A::VolumeDown},
        GameCase{"M", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_M); }, A::Mute},
        // With Ctrl they are the window scale's, never the volume's.
        GameCase{"CtrlPlusIsNoVolumeKey", Reading::Waits,
                 [](GameWindow&
                        w) { sendKey(w, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier); },
                 std::nullopt},
        GameCase{"CtrlMinusIsNoVolumeKey", Reading::Waits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Minus, Qt::ControlModifier); },
                 std::nullopt},
        GameCase{"Backspace", Reading::SecondWaits,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Backspace); }, A::BackPage},
        GameCase{"S", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_S); }, A::Bookmarks},
        GameCase{"F5", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_F5); },
                 A::QuickBookmark},
        GameCase{"F9", Reading::Waits, [](GameWindow& w) { sendKey(w, Qt::Key_F9); },
                 A::QuickReturn}),
    CaseName());

// An open backlog changes what the reader's keys do. PageUp, which opens it from the page, now
// scrolls it by a page; the wheel scrolls by a line; Tab moves the focus where it otherwise skips.
// Ctrl+C is Copy in both states, but which set does it is checked in
// TheWindowInFrontFindsTheSetThatDoesAnAction.
INSTANTIATE_TEST_SUITE_P(
    Backlog, GameWindowBindings,
    ::testing::Values(
        GameCase{"WheelUp", Reading::Backlog,
                 [](GameWindow& w) { turnWheel(w.reader().backlog(), 1); }, A::ScrollLineUp},
        GameCase{"WheelDown", Reading::Backlog,
                 [](GameWindow& w) { turnWheel(w.reader().backlog(), -1); }, A::ScrollLineDown},
        GameCase{"Up", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Up); },
                 A::ScrollLineUp},
        GameCase{"Down", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Down); },
                 A::ScrollLineDown},
        GameCase{"PageUp", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_PageUp); },
                 A::ScrollPageUp},
        GameCase{"PageDown", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_PageDown); },
                 A::ScrollPageDown},
        GameCase{"Escape", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Escape); },
                 A::Close},
        GameCase{"RightClick", Reading::Backlog,
                 [](GameWindow& w) { click(w.reader().backlog(), Qt::RightButton); }, A::Close},
        GameCase{"CtrlC", Reading::Backlog,
                 [](GameWindow& w) { sendKey(w, Qt::Key_C, Qt::ControlModifier); }, A::Copy},
        GameCase{"Return", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Return); },
                 A::PressFocused},
        GameCase{"Space", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Space); },
                 A::PressFocused},
        GameCase{"Tab", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Tab); },
                 A::FocusNext},
        GameCase{"ShiftTab", Reading::Backlog,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Backtab, Qt::ShiftModifier); },
                 A::FocusPrevious},
        // The backlog offers no menu: a right click closes it, and stays so.
        GameCase{"MenuKey", Reading::Backlog, [](GameWindow& w) { sendKey(w, Qt::Key_Menu); },
                 std::nullopt}),
    CaseName());

// The four arrows are four separate actions here, while in the other windows they fall together
// with FocusNext and FocusPrevious. The menu key and Shift+F10 still report Menu, whereas Escape,
// a right click and a click beside the entries report Close. A, which switches auto advance at a
// waiting page, must do nothing under the menu.
INSTANTIATE_TEST_SUITE_P(
    Menu, GameWindowBindings,
    ::testing::Values(
        GameCase{"Up", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Up); }, A::FocusUp},
        GameCase{"Down", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Down); },
                 A::FocusDown},
        GameCase{"Left", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Left); },
                 A::FocusLeft},
        GameCase{"Right", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Right); },
                 A::FocusRight},
        GameCase{"Tab", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Tab); },
                 A::FocusNext},
        GameCase{"ShiftTab", Reading::Menu,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Backtab, Qt::ShiftModifier); },
                 A::FocusPrevious},
        GameCase{"Return", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Return); },
                 A::PressFocused},
        GameCase{"KeypadEnter", Reading::Menu,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Enter, Qt::KeypadModifier); },
                 A::PressFocused},
        GameCase{"Space", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Space); },
                 A::PressFocused},
        GameCase{"Escape", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Escape); },
                 A::Close},
        GameCase{"MenuKey", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Menu); },
                 A::Menu},
        GameCase{"ShiftF10", Reading::Menu,
                 [](GameWindow& w) { sendKey(w, Qt::Key_F10, Qt::ShiftModifier); }, A::Menu},
        GameCase{"RightClick", Reading::Menu,
                 [](GameWindow& w) { click(w.reader().menu().view(), Qt::RightButton); }, A::Close},
        GameCase{"ClickAround", Reading::Menu,
                 [](GameWindow& w) {
                     // Needs a chosen position, hence QTest directly. The point lies in the top
                     // left corner of the view, where a click closes the menu instead of choosing
                     // an entry.
                     QTest::mouseClick(&w.reader().menu().view(), Qt::LeftButton, Qt::NoModifier,
                                       QPoint(4, 4));
                 },
                 A::Close},
        // Nothing of the reader's goes under the menu.
        GameCase{"A", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_A); }, std::nullopt},
        GameCase{"PageUp", Reading::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_PageUp); },
                 std::nullopt},
        GameCase{"WheelDown", Reading::Menu,
                 [](GameWindow& w) { turnWheel(w.reader().menu().view(), -1); }, std::nullopt}),
    CaseName());

// --- the other windows ----------------------------------------------------------------

enum class Shown
{
    TitleScreen,
    ProfilePage,
    ResumeQuestion,
    SettingsDialog,
    NameDialog,
    ChapterSelect,
    Bookmarks,
};

// One row for the windows other than the game window. They are tested with keys only, so plain
// data is enough, and every row must name an action: a key that should do nothing cannot be
// written here.
struct KeyCase
{
    const char* name;
    Shown window;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    ReaderAction action;
};

// The window as it comes up, with its actions.
struct Opened
{
    std::unique_ptr<Window> window;
    // Points into the window above and is valid only as long as that window lives.
    ActionSet* actions;
};

// Takes the action set while the concrete type is still known; afterwards the window is held only
// as a Window.
template <typename W> Opened opened(std::unique_ptr<W> window)
{
    // Must be read before the return. A braced list is evaluated from left to right, so by its
    // second element the window would already be moved from and the pointer null. The move itself
    // leaves the window where it is in memory, so the pointer stays good.
    ActionSet* actions = &window->actions();
    return {std::move(window), actions};
}

class WindowBindings : public BookmarkedTest, public ::testing::WithParamInterface<KeyCase>
{
protected:
    // Only constructs the window; loading and showing it is left to the test. The name hides the
    // open() without arguments that the game window's tests call.
    Opened open(Shown which)
    {
        switch (which) {
        case Shown::TitleScreen: {
            auto title = std::make_unique<TitleScreen>(context);
            // A handler that ignores its argument, because Return, Enter and Space press whichever
            // button has the focus on this screen.
            title->setQuitHandler([](int) {});
            return opened(std::move(title));
        }
        case Shown::ProfilePage:
            return opened(std::make_unique<ProfilePage>(fixture.host()));
        case Shown::ResumeQuestion:
            return opened(std::make_unique<ResumeDialog>(fixture.host(), 1, 3));
        case Shown::SettingsDialog:
            return opened(std::make_unique<SettingsDialog>(context));
        case Shown::NameDialog:
            return opened(std::make_unique<NameEntryDialog>(context));
        case Shown::ChapterSelect:
            return opened(std::make_unique<ChapterSelect>(context));
        case Shown::Bookmarks:
            return opened(std::make_unique<BookmarksWindow>(fixture.host(), shelf, true));
        }
        // Each case above returns, so only a Shown value without a case gets here. The test uses
        // the window without a check, so a new value needs its case above.
        return {};
    }
};

// Once the window's guard (if it has one) lets keys in, each key reaches
// its action.
TEST_P(WindowBindings, TheKeyReachesItsAction)
{
    const KeyCase& c = GetParam();
    const Opened shown = open(c.window);
    shown.window->load();
    shown.window->show();
    // Runs for every window, after show() and before the listening starts. For a window without a
    // guard it is merely idle time.
    fixture.host().runFor(PressGuard::kGuardMs);
    // Declared after shown and so destroyed before it: the listening ends while the action set
    // still exists.
    Done done;
    done.watch(*shown.actions);
    sendKey(*shown.window, c.key, c.modifiers);
    EXPECT_EQ(idOf(done.actions()), idOf({c.action}));
    // Also reached by the rows whose key closes the window. The object is still owned by shown, so
    // the call is valid after a Close.
    shown.window->unload();
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// The buttons form one order: Right and Down go forward like Tab, Left and Up go back like
// Shift+Tab.
INSTANTIATE_TEST_SUITE_P(
    TitleScreen, WindowBindings,
    ::testing::Values(KeyCase{"Tab", Shown::TitleScreen, Qt::Key_Tab, kNone, A::FocusNext},
                      KeyCase{"ShiftTab", Shown::TitleScreen, Qt::Key_Backtab, Qt::ShiftModifier,
                              A::FocusPrevious},
                      KeyCase{"Right", Shown::TitleScreen, Qt::Key_Right, kNone, A::FocusNext},
                      KeyCase{"Down", Shown::TitleScreen, Qt::Key_Down, kNone, A::FocusNext},
                      KeyCase{"Left", Shown::TitleScreen, Qt::Key_Left, kNone, A::FocusPrevious},
                      KeyCase{"Up", Shown::TitleScreen, Qt::Key_Up, kNone, A::FocusPrevious},
                      KeyCase{"Return", Shown::TitleScreen, Qt::Key_Return, kNone, A::PressFocused},
                      KeyCase{"KeypadEnter", Shown::TitleScreen, Qt::Key_Enter, Qt::KeypadModifier,
                              A::PressFocused},
                      KeyCase{"Space", Shown::TitleScreen, Qt::Key_Space, kNone, A::PressFocused},
                      KeyCase{"S", Shown::TitleScreen, Qt::Key_S, kNone, A::Bookmarks}),
    CaseName());

// S closes this window, while on the title screen and at a waiting page it is the Bookmarks
// action, so the same key leads in and out again.
INSTANTIATE_TEST_SUITE_P(
    Bookmarks, WindowBindings,
    ::testing::Values(KeyCase{"Return", Shown::Bookmarks, Qt::Key_Return, kNone, A::PressFocused},
                      KeyCase{"Space", Shown::Bookmarks, Qt::Key_Space, kNone, A::PressFocused},
                      KeyCase{"Escape", Shown::Bookmarks, Qt::Key_Escape, kNone, A::Close},
                      KeyCase{"S", Shown::Bookmarks, Qt::Key_S, kNone, A::Close},
                      KeyCase{"Tab", Shown::Bookmarks, Qt::Key_Tab, kNone, A::FocusNext},
                      KeyCase{"ShiftTab", Shown::Bookmarks, Qt::Key_Backtab, Qt::ShiftModifier,
                              A::FocusPrevious},
                      KeyCase{"Right", Shown::Bookmarks, Qt::Key_Right, kNone, A::FocusNext},
                      KeyCase{"Down", Shown::Bookmarks, Qt::Key_Down, kNone, A::FocusNext},
                      KeyCase{"Left", Shown::Bookmarks, Qt::Key_Left, kNone, A::FocusPrevious},
                      KeyCase{"Up", Shown::Bookmarks, Qt::Key_Up, kNone, A::FocusPrevious}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(ProfilePage, WindowBindings,
                         ::testing::Values(KeyCase{"Escape", Shown::ProfilePage, Qt::Key_Escape,
                                                   kNone, A::Close}),
                         CaseName());

// Enter and Space press the focused button, so which answer they give depends on the focus; Escape
// is Close wherever the focus is.
INSTANTIATE_TEST_SUITE_P(
    ResumeQuestion, WindowBindings,
    ::testing::Values(
        KeyCase{"Return", Shown::ResumeQuestion, Qt::Key_Return, kNone, A::PressFocused},
        KeyCase{"KeypadEnter", Shown::ResumeQuestion, Qt::Key_Enter, Qt::KeypadModifier,
                A::PressFocused},
        KeyCase{"Space", Shown::ResumeQuestion, Qt::Key_Space, kNone, A::PressFocused},
        KeyCase{"Escape", Shown::ResumeQuestion, Qt::Key_Escape, kNone, A::Close},
        KeyCase{"Tab", Shown::ResumeQuestion, Qt::Key_Tab, kNone, A::FocusNext},
        KeyCase{"ShiftTab", Shown::ResumeQuestion, Qt::Key_Backtab, Qt::ShiftModifier,
                A::FocusPrevious},
        KeyCase{"Right", Shown::ResumeQuestion, Qt::Key_Right, kNone, A::FocusNext},
        KeyCase{"Left", Shown::ResumeQuestion, Qt::Key_Left, kNone, A::FocusPrevious},
        KeyCase{"Down", Shown::ResumeQuestion, Qt::Key_Down, kNone, A::FocusNext},
        KeyCase{"Up", Shown::ResumeQuestion, Qt::Key_Up, kNone, A::FocusPrevious}),
    CaseName());

// Return and the keypad's Enter close this dialog, unlike in the resume question, where they press
// what has the focus.
INSTANTIATE_TEST_SUITE_P(
    SettingsDialog, WindowBindings,
    ::testing::Values(KeyCase{"Return", Shown::SettingsDialog, Qt::Key_Return, kNone, A::Close},
                      KeyCase{"KeypadEnter", Shown::SettingsDialog, Qt::Key_Enter,
                              Qt::KeypadModifier, A::Close},
                      KeyCase{"Escape", Shown::SettingsDialog, Qt::Key_Escape, kNone, A::Close}),
    CaseName());

// As in the settings, both Enter keys are Close and not PressFocused.
INSTANTIATE_TEST_SUITE_P(NameDialog, WindowBindings,
                         ::testing::Values(KeyCase{"Return", Shown::NameDialog, Qt::Key_Return,
                                                   kNone, A::Close},
                                           KeyCase{"KeypadEnter", Shown::NameDialog, Qt::Key_Enter,
                                                   Qt::KeypadModifier, A::Close}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(ChapterSelect, WindowBindings,
                         ::testing::Values(KeyCase{"Escape", Shown::ChapterSelect, Qt::Key_Escape,
                                                   kNone, A::Close}),
                         CaseName());

// --- triggered by name, as its key ------------------------------------------------------

// What the reader sees of the game window after an action: where reading
// stands, how fast, what is open, what was chosen.
QString stateOf(GameWindow& window, const GameState& state)
{
    // One line of text for everything compared, so that a failed test prints both states side by
    // side and the differing field can be read off.
    ChapterRunner& runner = window.runner();
    const SoundSettings& sound = window.volume().settings();
    // Each arg() fills the lowest place still left, so the calls must keep the order of the
    // numbers. The clipboard's text goes in at %7 with three places still open: text that held a
    // place mark of its own would be filled by the later calls. The texts these tests write hold
    // none.
    return QStringLiteral("line %1, pace %2, page %3, typing %4, backlog %5, auto %6, clip %7, "
                          "menu %8, volume %9 muted %10")
        .arg(runner.currentLine())
        .arg(static_cast<int>(runner.pace()))
        .arg(static_cast<int>(runner.pageState()))
        .arg(runner.messages().isTyping())
        .arg(window.reader().backlog().isOpen())
        .arg(state.MessageType)
        .arg(QGuiApplication::clipboard()->text())
        .arg(window.reader().menu().isOpen())
        .arg(sound.volume)
        .arg(sound.muted);
}

// A row pairs an action with an input that is bound to it. What the input does is the measure, so
// the row states no expected result of its own. The input need not be a key: MenuWhileTyped uses a
// right click.
struct CodeCase
{
    const char* name;
    Reading state;
    ReaderAction action;
    std::function<void(GameWindow&)> key;
};

class TriggeredByName : public RunnerTest, public ::testing::WithParamInterface<CodeCase>
{
protected:
    // The window in the case's state, then the input, then a little time.
    QString after(const std::function<void(GameWindow&)>& input)
    {
        // Runs twice in each test, so everything an input may change is put back first: clipboard,
        // scenario, game state and sound settings. Otherwise the second run would start from what
        // the first one left, for instance a volume already lowered.
        const CodeCase& c = GetParam();
        // The clipboard outlives the window. With a known text in it, a Copy that works in one run
        // and does nothing in the other gives two different states.
        QGuiApplication::clipboard()->setText(QStringLiteral("前から"));
        fixture.writeScenario(0, pages(40));
        // Comes before the speed is set, so that the reset cannot undo it.
        ResetGameState(fixture.state());
        writeSoundSettings(fixture.store(), {});
        fixture.state().MessageSpeed = c.state == Reading::Typed ? 1 : 3;
        open();
        // The check in the else branch is an EXPECT because an ASSERT returns without a value,
        // which a function returning QString does not allow.
        if (c.state == Reading::Typed)
            fixture.host().runFor(300);
        else
            EXPECT_TRUE(runUntilWaiting());
        input(*window);
        // Goes 5 ms past the hold time, so that SkipReadHeld is compared once holding Ctrl has had
        // time to take effect. Looked at earlier, the two runs could agree merely because neither
        // had begun to skip.
        fixture.host().runFor(SkipControl::kHoldMs + 5);
        // Read while the window is still loaded. It is destroyed afterwards, so that the next run
        // opens a new one.
        const QString seen = stateOf(*window, fixture.state());
        window->unload();
        window.reset();
        return seen;
    }
};

TEST_P(TriggeredByName, DoesWhatItsKeyDoes)
{
    const CodeCase& c = GetParam();
    // Two full runs from the same start: first the input, then the name.
    const QString byKey = after(c.key);
    const QString byName = after([&c](GameWindow& w) {
        // Goes from the action to its id and back by the lookup, so the path from a written name
        // is tested too, and not only trigger().
        const std::optional<ReaderAction> named = readerActionNamed(QString(infoOf(c.action).id));
        // In a lambda this leaves only the lambda: after() still goes on to read the state and
        // close the window, and the test is marked as failed.
        ASSERT_TRUE(named);
        EXPECT_TRUE(w.reader().actions().trigger(*named));
    });
    EXPECT_EQ(byName, byKey);
}

// SkipReadHeld is the one row that presses without releasing, so Ctrl is still down when its state
// is read. The Typed rows run at speed 1, the others at speed 3.
INSTANTIATE_TEST_SUITE_P(
    Actions, TriggeredByName,
    ::testing::Values(
        CodeCase{"NextPage", Reading::Waits, A::NextPage,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Return); }},
        CodeCase{"FinishPage", Reading::Typed, A::FinishPage,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Space); }},
        CodeCase{"SkipReadHeld", Reading::Waits, A::SkipReadHeld,
                 [](GameWindow& w) { holdKey(w, Qt::Key_Control, Qt::ControlModifier); }},
        CodeCase{"SkipRead", Reading::Waits, A::SkipRead,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Tab); }},
        CodeCase{"SkipAll", Reading::Waits, A::SkipAll,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Backtab, Qt::ShiftModifier); }},
        CodeCase{"AutoAdvance", Reading::Waits, A::AutoAdvance,
                 [](GameWindow& w) { sendKey(w, Qt::Key_A); }},
        CodeCase{"Backlog", Reading::Waits, A::Backlog,
                 [](GameWindow& w) { sendKey(w, Qt::Key_PageUp); }},
        CodeCase{"Copy", Reading::Waits, A::Copy,
                 [](GameWindow& w) { sendKey(w, Qt::Key_C, Qt::ControlModifier); }},
        CodeCase{"Menu", Reading::Waits, A::Menu, [](GameWindow& w) { sendKey(w, Qt::Key_Menu); }},
        CodeCase{"MenuWhileTyped", Reading::Typed, A::Menu,
                 [](GameWindow& w) { click(w.main(), Qt::RightButton); }},
        CodeCase{"VolumeDown", Reading::Waits, A::VolumeDown,
                 [](GameWindow& w) { sendKey(w, Qt::Key_Minus); }},
        CodeCase{"Mute", Reading::Waits, A::Mute, [](GameWindow& w) { sendKey(w, Qt::Key_M); }}),
    CaseName());

// An action that cannot act now does nothing when asked by name, and says so.
TEST_F(RunnerTest, AnActionThatCannotActNowIsRefusedByName)
{
    // Slow enough that page 1 is still being typed after 300 ms. In that state Return is
    // FinishPage, so NextPage has nothing to act on.
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(2));
    open();
    fixture.host().runFor(300);
    ActionSet& actions = window->reader().actions();
    // isEnabled() and trigger() must agree: what is reported as not possible is also refused when
    // asked for.
    EXPECT_FALSE(actions.isEnabled(A::NextPage));
    EXPECT_FALSE(actions.trigger(A::NextPage));
    EXPECT_FALSE(actions.trigger(A::Backlog));
    EXPECT_FALSE(actions.trigger(A::BackPage)); // named, offered nowhere yet
    EXPECT_TRUE(window->runner().messages().isTyping());
    EXPECT_EQ(window->runner().currentLine(), 1);
}

// What knows only the window in front (a menu, a game controller) finds the
// set that does the action there now: the backlog's while it is open, the
// game window's otherwise; nothing where nothing can.
TEST_F(RunnerTest, TheWindowInFrontFindsTheSetThatDoesAnAction)
{
    fixture.writeScenario(0, pages(3));
    open();
    ASSERT_TRUE(runUntilWaiting());
    ReaderControls& reader = window->reader();
    // The address is compared, so it counts which set is found and not merely that there is one.
    EXPECT_EQ(actionSetFor(*window, A::NextPage), &reader.actions());
    EXPECT_EQ(actionSetFor(*window, A::Close), nullptr);
    // The set is looked up afresh for each step, because the answer changes with what is open.
    // From here on the backlog covers the page.
    ASSERT_TRUE(actionSetFor(*window, A::Backlog)->trigger(A::Backlog));
    EXPECT_EQ(actionSetFor(*window, A::Copy), &reader.backlogActions());
    EXPECT_EQ(actionSetFor(*window, A::NextPage), nullptr) << "the page is held";
    // An ASSERT, since the next line uses the pointer that is found.
    ASSERT_EQ(actionSetFor(*window, A::Close), &reader.backlogActions());
    actionSetFor(*window, A::Close)->trigger(A::Close);
    EXPECT_FALSE(reader.backlog().isOpen());
    // With the backlog closed, Copy falls back to the game window's set.
    EXPECT_EQ(actionSetFor(*window, A::Copy), &reader.actions());

    // The menu covers the window: only its own actions are within reach.
    ASSERT_TRUE(actionSetFor(*window, A::Menu)->trigger(A::Menu));
    ActionSet& menu = reader.menu().actions();
    EXPECT_EQ(actionSetFor(*window, A::PressFocused), &menu);
    EXPECT_EQ(actionSetFor(*window, A::FocusDown), &menu);
    // Unlike the backlog, which has a Copy of its own, the menu offers neither of these two, and
    // the reader's set beneath it is not given in its place.
    EXPECT_EQ(actionSetFor(*window, A::NextPage), nullptr);
    EXPECT_EQ(actionSetFor(*window, A::Copy), nullptr);
    // The two lookups part here: actionSetFor() gives null because Copy cannot be done now, while
    // actionSetOffering() still finds the set that has it.
    EXPECT_EQ(actionSetOffering(*window, A::Copy), &reader.actions()) << "what the menu shows";
    ASSERT_EQ(actionSetFor(*window, A::Close), &menu);
    actionSetFor(*window, A::Close)->trigger(A::Close);
    EXPECT_FALSE(reader.menu().isOpen());
    EXPECT_EQ(actionSetFor(*window, A::NextPage), &reader.actions());

    // Neither loaded nor shown: the lookup already works on a window that has only been
    // constructed.
    TitleScreen title(context);
    EXPECT_EQ(actionSetFor(title, A::PressFocused), &title.actions());
    EXPECT_EQ(actionSetFor(title, A::NextPage), nullptr);
}

// --- the set of actions -------------------------------------------------------------------

TEST(ReaderActions, EachHasItsOwnIdALabelAndIsFoundByIt)
{
    QSet<QString> ids;
    for (const ReaderActionInfo& info : readerActions()) {
        // Compares addresses, so infoOf() must give the very entry of the table. Two entries for
        // one action would fail here, since infoOf() can return only one of them.
        EXPECT_EQ(&infoOf(info.action), &info);
        EXPECT_FALSE(info.label.isEmpty()) << info.id.data();
        // Asked before the insert below; after it, each id would find itself.
        EXPECT_FALSE(ids.contains(info.id)) << info.id.data();
        ids.insert(info.id);
        EXPECT_EQ(readerActionNamed(QString(info.id)), info.action);
    }
    // Pins one id as written text. The round trip in the loop would pass with any spelling, as
    // long as both directions agree.
    EXPECT_EQ(readerActionNamed(u"next-page"), A::NextPage);
    // An unknown name gives an empty result and not some default action.
    EXPECT_EQ(readerActionNamed(u"no-such-action"), std::nullopt);
}

// What is named for later is offered by no window yet, and has no binding.
TEST_F(RunnerTest, ReservedActionsAreOfferedNowhereAndBoundToNothing)
{
    fixture.writeScenario(0, pages(1));
    open();
    // The windows are only constructed, since what a set offers is read from it directly, without
    // a key being sent.
    TitleScreen title(context);
    ProfilePage profile(fixture.host());
    ResumeDialog question(fixture.host(), 1, 1);
    SettingsDialog settings(context);
    NameEntryDialog name(context);
    ChapterSelect select(context);
    for (ActionSet* actions :
         {&window->reader().actions(), &window->reader().backlogActions(),
          &window->reader().menu().actions(), &title.actions(), &profile.actions(),
          &question.actions(), &settings.actions(), &name.actions(), &select.actions()}) {
        for (ReaderAction action : actions->offered())
            EXPECT_FALSE(infoOf(action).reserved) << infoOf(action).id.data();
    }
    // Walks the scopes by number from 0, which relies on their values being consecutive and
    // ReaderMenu being the last. A scope added after it is covered only if this bound moves along.
    for (int scope = 0; scope <= static_cast<int>(ActionScope::ReaderMenu); ++scope) {
        for (const Binding& binding : defaultBindings(static_cast<ActionScope>(scope)))
            EXPECT_FALSE(infoOf(binding.action).reserved) << infoOf(binding.action).id.data();
    }
}

} // namespace
} // namespace lumieno::testing
