// ControllerActions, a game controller's buttons as the reader's actions in
// the window in front, on simulated time, the pad pressed through the
// simulated host's controllers as the SDL module presses it: one named table
// per window from each button to the action it does there; what reading
// with a controller alone does (moving on, held and repeated buttons,
// skipping while held, going back a page, the backlog, the reader's menu); a pad
// plugged in and out in the middle of a page; the board of kana in the name
// dialog; the guard of the windows the story opens; the bookmarks' window
// and its question; and the windows whose controls the controller moves
// among and presses.

#include "bookmark_fixture.h"
#include "platform/display/surface.h"
#include "platform/host/message_box.h"
#include "screens/actions/controller_actions.h"
#include "screens/actions/press_guard.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/reader_menu.h"
#include "screens/reader/view_control.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/kana_board_view.h"
#include "screens/widgets/option_button.h"
#include "screens/windows/chapter_select.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/resume_dialog.h"
#include "screens/windows/title_screen.h"
#include "script/runner_fixture.h"
#include "state/chara_name.h"
#include "state/controller_mapping.h"
#include "state/reading_record.h"
#include "support/case_name.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lumieno::testing {
namespace {

using A = ReaderAction;

QStringList pages(int count, const QString& text = QStringLiteral("頁%1の文はここまで続きます"))
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 ,") + text.arg(page);
    return lines;
}

// The reader's action of the menu's entry with the focus, by its id.
std::string focusedEntry(const ReaderMenu& menu)
{
    const int index = menu.view().focused();
    if (index < 0)
        return "(none)";
    const auto* action =
        std::get_if<ReaderAction>(&menu.entries()[static_cast<size_t>(index)]->what);
    return action ? infoOf(*action).id.toString().toStdString() : "(a setting)";
}

// A game window over a small game (of the base fixture's), a pad plugged
// in, and the controller's actions in the window in front: the window the
// test names when no modal window is open.
template <class Base> class PadOver : public Base
{
protected:
    PadOver() { this->context.view = &view; }

    // The window goes before the view it is shown in.
    ~PadOver() override
    {
        pad.reset();
        if (this->window && !this->window->isUnloaded())
            this->window->unload();
        this->window.reset();
    }

    // The controller's actions, with the base window given.
    void hearPad(QWidget& base)
    {
        pad = std::make_unique<ControllerActions>(this->fixture.host(), base, mapping);
        done = pad->listen([this](const QString&, ReaderAction action) {
            doneActions << QString(infoOf(action).id);
        });
        if (!plugged) {
            plug(0);
            plugged = true;
        }
    }
    void plug(int id) { controllers().controllerConnected(id, QStringLiteral("pad %1").arg(id)); }
    void unplug(int id)
    {
        controllers().controllerDisconnected(id);
        this->settle();
    }

    // An input down or up as the driver reads it, heard on the next turn: a
    // button, or a direction of the stick leaned all the way.
    void set(const QString& input, bool down, int id = 0)
    {
        if (input.startsWith(u'-') || input.startsWith(u'+')) {
            const int lean = input.startsWith(u'-') ? -32768 : 32767;
            controllers().axisMoved(id, input.mid(1), down ? lean : 0);
        } else {
            controllers().buttonChanged(id, input, down);
        }
        this->settle();
    }
    void press(const QString& input) { set(input, true); }
    void release(const QString& input) { set(input, false); }
    void tap(const QString& input)
    {
        press(input);
        release(input);
    }
    void tapAll(const QStringList& inputs)
    {
        for (const QString& input : inputs)
            tap(input);
    }

    // What a tap did, the actions' ids ("" for none).
    QString actionOfTap(const QString& input)
    {
        doneActions.clear();
        tap(input);
        return doneActions.join(u' ');
    }

    ControllerSink& controllers() { return this->fixture.host().simulatedControllers(); }
    Window* top() { return this->fixture.host().topModal(); }
    void openAndWait(const QStringList& lines)
    {
        this->fixture.writeScenario(0, lines);
        this->open();
        ASSERT_TRUE(this->runUntilWaiting());
        hearPad(*this->window);
    }
    NameEntryDialog* nameDialog() { return qobject_cast<NameEntryDialog*>(top()); }
    bool runUntilNameDialog()
    {
        return this->fixture.host().runUntil([this] { return nameDialog() != nullptr; }, 60'000);
    }
    // Past the moment a guarded window takes no answer.
    void lookAtIt() { this->fixture.host().runFor(PressGuard::kGuardMs); }

    ViewControl view{this->fixture.store()};
    ControllerMapping mapping;
    std::unique_ptr<ControllerActions> pad;
    Listening done;
    QStringList doneActions;
    bool plugged = false;
};

using PadTest = PadOver<RunnerTest>;

// --- the mapping, window by window --------------------------------------------------------

// A button and what its tap does in the window.
struct ButtonCase
{
    const char* name;
    const char* input;
    const char* action; // the reader's action's id, "" for none
};

// Every input the pad has, in each table, so that a button doing something
// where it should do nothing is caught too.
const std::vector<ButtonCase> kWaitingPage = {
    {"A", "a", "next-page"},
    {"B", "b", ""},
    {"X", "x", "skip-read-held"},
    {"Y", "y", "auto-advance"},
    {"LeftShoulder", "leftshoulder", "back-page"},
    {"RightShoulder", "rightshoulder", "skip-all-held"},
    {"Start", "start", "menu"},
    {"Back", "back", "full-screen"},
    {"Guide", "guide", ""},
    {"DpadUp", "dpup", ""},
    {"DpadDown", "dpdown", ""},
    {"DpadLeft", "dpleft", ""},
    {"DpadRight", "dpright", ""},
    {"StickUp", "-lefty", ""},
    {"StickDown", "+lefty", ""},
    {"LeftTrigger", "lefttrigger", ""},
    {"LeftStickPressed", "leftstick", ""},
};

const std::vector<ButtonCase> kTypedPage = {
    {"A", "a", "finish-page"},
    {"LeftShoulder", "leftshoulder", ""}, // none to go back to before the first page
    {"Y", "y", "auto-advance"},
    {"B", "b", ""},
};

const std::vector<ButtonCase> kBacklog = {
    {"A", "a", ""},
    {"B", "b", "close"},
    {"X", "x", ""},
    {"RightShoulder", "rightshoulder", ""},
    {"LeftShoulder", "leftshoulder", ""},
    {"DpadUp", "dpup", "scroll-line-up"},
    {"DpadDown", "dpdown", "scroll-line-down"},
    {"DpadLeft", "dpleft", "scroll-page-up"},
    {"DpadRight", "dpright", "scroll-page-down"},
    {"StickUp", "-lefty", "scroll-line-up"},
    {"StickDown", "+lefty", "scroll-line-down"},
    {"StickLeft", "-leftx", "scroll-page-up"},
    {"StickRight", "+leftx", "scroll-page-down"},
};

const std::vector<ButtonCase> kTitleScreen = {
    {"A", "a", "press-focused"},
    {"B", "b", ""},
    {"X", "x", ""},
    {"Y", "y", ""},
    {"Start", "start", ""},
    {"Back", "back", ""}, // full screen is the game window's
    {"LeftShoulder", "leftshoulder", ""},
    {"DpadUp", "dpup", "focus-previous"},
    {"DpadDown", "dpdown", "focus-next"},
    {"DpadLeft", "dpleft", "focus-previous"},
    {"DpadRight", "dpright", "focus-next"},
    {"StickUp", "-lefty", "focus-previous"},
    {"StickDown", "+lefty", "focus-next"},
};

// The windows of controls over the title, with a way out, that go along
// Qt's focus chain: the chapter select, the profile page.
const std::vector<ButtonCase> kWindowWithAWayOut = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"X", "x", ""},
    {"Start", "start", ""},
    {"DpadUp", "dpup", "focus-previous"},
    {"DpadDown", "dpdown", "focus-next"},
    {"DpadLeft", "dpleft", "focus-previous"},
    {"DpadRight", "dpright", "focus-next"},
    {"StickDown", "+lefty", "focus-next"},
};

// A question with はい and いいえ (whether to go on, whether to keep a page
// over a bookmark): the d-pad between the two.
const std::vector<ButtonCase> kQuestion = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"X", "x", ""},
    {"Start", "start", ""},
    {"DpadUp", "dpup", "focus-up"},
    {"DpadDown", "dpdown", "focus-down"},
    {"DpadLeft", "dpleft", "focus-left"},
    {"DpadRight", "dpright", "focus-right"},
    {"StickDown", "+lefty", "focus-down"},
};

// The reader's menu over a waiting page: the d-pad and the stick among its
// entries, A the focused one, B and Start close it; nothing reaches the page
// under it. Full screen works there too.
const std::vector<ButtonCase> kReaderMenu = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"Start", "start", "menu"},
    {"X", "x", ""},
    {"Y", "y", ""},
    {"LeftShoulder", "leftshoulder", ""},
    {"RightShoulder", "rightshoulder", ""},
    {"Back", "back", "full-screen"},
    {"DpadUp", "dpup", "focus-up"},
    {"DpadDown", "dpdown", "focus-down"},
    {"DpadLeft", "dpleft", "focus-left"},
    {"DpadRight", "dpright", "focus-right"},
    {"StickUp", "-lefty", "focus-up"},
    {"StickDown", "+lefty", "focus-down"},
    {"StickLeft", "-leftx", "focus-left"},
    {"StickRight", "+leftx", "focus-right"},
};

// The bookmarks' window over the game window: the d-pad among the slots and
// buttons, A the focused one, B closes it; Start, X and Y do nothing there.
const std::vector<ButtonCase> kBookmarksWindow = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"Start", "start", ""},
    {"X", "x", ""},
    {"Y", "y", ""},
    {"LeftShoulder", "leftshoulder", ""},
    {"Back", "back", "full-screen"},
    {"DpadUp", "dpup", "focus-up"},
    {"DpadDown", "dpdown", "focus-down"},
    {"DpadLeft", "dpleft", "focus-left"},
    {"DpadRight", "dpright", "focus-right"},
    {"StickUp", "-lefty", "focus-up"},
    {"StickRight", "+leftx", "focus-right"},
};

// Over the game window: full screen works there too. The d-pad goes along
// the rows of options and between them.
const std::vector<ButtonCase> kSettingsDialog = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"Y", "y", ""},
    {"Back", "back", "full-screen"},
    {"DpadUp", "dpup", "focus-up"},
    {"DpadDown", "dpdown", "focus-down"},
    {"DpadLeft", "dpleft", "focus-left"},
    {"DpadRight", "dpright", "focus-right"},
    {"StickDown", "+lefty", "focus-down"},
};

// Its scroll bar focused, up and down step it as its arrows do.
const std::vector<ButtonCase> kSettingsScrollBar = {
    {"DpadUp", "dpup", "scroll-line-up"},    {"DpadDown", "dpdown", "scroll-line-down"},
    {"StickUp", "-lefty", "scroll-line-up"}, {"DpadLeft", "dpleft", "focus-left"},
    {"DpadRight", "dpright", "focus-right"},
};

// The board of kana over the name dialog: its own moves, A, B and Start.
const std::vector<ButtonCase> kNameDialog = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"Start", "start", "menu"},
    {"X", "x", ""},
    {"DpadUp", "dpup", "focus-up"},
    {"DpadDown", "dpdown", "focus-down"},
    {"DpadLeft", "dpleft", "focus-left"},
    {"DpadRight", "dpright", "focus-right"},
    {"StickLeft", "-leftx", "focus-left"},
    {"StickRight", "+leftx", "focus-right"},
};

const std::vector<ButtonCase> kMessageBox = {
    {"A", "a", "press-focused"},
    {"B", "b", "close"},
    {"X", "x", ""},
    {"DpadDown", "dpdown", ""},
};

class ButtonsTest : public PadTest, public ::testing::WithParamInterface<ButtonCase>
{
protected:
    void expectTheTapsAction() { EXPECT_EQ(actionOfTap(GetParam().input), GetParam().action); }
};

class WaitingPageButtons : public ButtonsTest
{
};
TEST_P(WaitingPageButtons, DoTheirAction)
{
    openAndWait(pages(3));
    // At the second page, with one to go back to.
    tap(QStringLiteral("a"));
    ASSERT_TRUE(runUntilWaiting());
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(GameWindow, WaitingPageButtons, ::testing::ValuesIn(kWaitingPage),
                         CaseName());

class TypedPageButtons : public ButtonsTest
{
};
TEST_P(TypedPageButtons, DoTheirAction)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(3));
    open();
    fixture.host().runFor(300);
    hearPad(*window);
    ASSERT_TRUE(window->runner().messages().isTyping());
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(GameWindow, TypedPageButtons, ::testing::ValuesIn(kTypedPage), CaseName());

class BacklogButtons : public ButtonsTest
{
};
TEST_P(BacklogButtons, DoTheirAction)
{
    openAndWait(pages(3));
    ASSERT_TRUE(window->reader().openBacklog());
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(Backlog, BacklogButtons, ::testing::ValuesIn(kBacklog), CaseName());

class TitleButtons : public ButtonsTest
{
};
TEST_P(TitleButtons, DoTheirAction)
{
    TitleScreen title(context);
    title.load();
    title.show();
    hearPad(title);
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(TitleScreen, TitleButtons, ::testing::ValuesIn(kTitleScreen), CaseName());

// The window whose buttons a table is about.
enum class Over
{
    ChapterSelect,
    ProfilePage,
    ResumeQuestion,
};

struct WayOutCase
{
    std::string name;
    Over window;
    ButtonCase button;
};

std::vector<WayOutCase> wayOutCases()
{
    std::vector<WayOutCase> cases;
    const struct
    {
        Over window;
        const char* name;
        const std::vector<ButtonCase>& buttons;
    } windows[] = {{Over::ChapterSelect, "ChapterSelect", kWindowWithAWayOut},
                   {Over::ProfilePage, "ProfilePage", kWindowWithAWayOut},
                   {Over::ResumeQuestion, "ResumeQuestion", kQuestion}};
    for (const auto& [window, windowName, buttons] : windows) {
        for (const ButtonCase& button : buttons)
            cases.push_back({std::string(windowName) + "_" + button.name, window, button});
    }
    return cases;
}

class WayOutButtons : public PadTest, public ::testing::WithParamInterface<WayOutCase>
{
};
TEST_P(WayOutButtons, DoTheirAction)
{
    std::unique_ptr<Window> shown;
    switch (GetParam().window) {
    case Over::ChapterSelect:
        shown = std::make_unique<ChapterSelect>(context);
        break;
    case Over::ProfilePage:
        shown = std::make_unique<ProfilePage>(fixture.host());
        break;
    case Over::ResumeQuestion:
        shown = std::make_unique<ResumeDialog>(fixture.host(), 1, 3);
        break;
    }
    shown->load();
    shown->show();
    hearPad(*shown);
    lookAtIt();
    EXPECT_EQ(actionOfTap(GetParam().button.input), GetParam().button.action);
    shown->unload();
}
INSTANTIATE_TEST_SUITE_P(Windows, WayOutButtons, ::testing::ValuesIn(wayOutCases()), CaseName());

class SettingsButtons : public ButtonsTest
{
protected:
    // The settings the reader opens over a waiting page.
    SettingsDialog& openSettings()
    {
        onSettings = [](SettingsDialog&) {}; // the test answers it
        settingsReadingMs = 600'000;
        openAndWait(pages(3));
        EXPECT_TRUE(actionSetFor(*window, A::Settings)->trigger(A::Settings));
        auto* settings = qobject_cast<SettingsDialog*>(top());
        EXPECT_NE(settings, nullptr);
        return *settings;
    }
};
TEST_P(SettingsButtons, DoTheirAction)
{
    openSettings();
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(SettingsDialog, SettingsButtons, ::testing::ValuesIn(kSettingsDialog),
                         CaseName());

class SettingsScrollBarButtons : public SettingsButtons
{
};
TEST_P(SettingsScrollBarButtons, DoTheirAction)
{
    SettingsDialog& settings = openSettings();
    settings.VScroll1().setFocus();
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(SettingsDialog, SettingsScrollBarButtons,
                         ::testing::ValuesIn(kSettingsScrollBar), CaseName());

class NameDialogButtons : public ButtonsTest
{
};
TEST_P(NameDialogButtons, DoTheirAction)
{
    onName = [](NameEntryDialog&) {}; // the pad answers it
    fixture.writeScenario(0, QStringList{QStringLiteral("C")} << pages(1));
    open();
    hearPad(*window);
    ASSERT_TRUE(runUntilNameDialog());
    ASSERT_NE(nameDialog()->kanaBoard(), nullptr);
    lookAtIt();
    expectTheTapsAction();
}
INSTANTIATE_TEST_SUITE_P(NameDialog, NameDialogButtons, ::testing::ValuesIn(kNameDialog),
                         CaseName());

class MessageBoxButtons : public ButtonsTest
{
};
TEST_P(MessageBoxButtons, DoTheirAction)
{
    MessageBox box(fixture.host(), QStringLiteral("ルミエノ Ver.1.00"), QStringLiteral("版"));
    box.show();
    hearPad(box);
    expectTheTapsAction();
    EXPECT_EQ(box.isUnloaded(), QString(GetParam().action) != "");
}
INSTANTIATE_TEST_SUITE_P(MessageBox, MessageBoxButtons, ::testing::ValuesIn(kMessageBox),
                         CaseName());

class MenuButtons : public ButtonsTest
{
};
TEST_P(MenuButtons, DoTheirAction)
{
    openAndWait(pages(3));
    ASSERT_TRUE(window->reader().openMenu());
    expectTheTapsAction();
    EXPECT_EQ(window->runner().currentLine(), 1);
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
}
INSTANTIATE_TEST_SUITE_P(ReaderMenu, MenuButtons, ::testing::ValuesIn(kReaderMenu), CaseName());

// The game window of a chapter kept in the reader's record, with the
// reader's bookmarks, and a pad.
using BookmarkPadTest = PadOver<BookmarkTest>;

class BookmarksWindowButtons : public BookmarkPadTest,
                               public ::testing::WithParamInterface<ButtonCase>
{
};
TEST_P(BookmarksWindowButtons, DoTheirAction)
{
    openChosen(1);
    ASSERT_TRUE(readTo(4));
    hearPad(*window);
    ASSERT_TRUE(actionSetFor(*window, A::Bookmarks)->trigger(A::Bookmarks));
    ASSERT_EQ(top(), shown());
    EXPECT_EQ(actionOfTap(GetParam().input), GetParam().action);
}
INSTANTIATE_TEST_SUITE_P(BookmarksWindow, BookmarksWindowButtons,
                         ::testing::ValuesIn(kBookmarksWindow), CaseName());

// --- reading with a controller alone -------------------------------------------------------

// A moves a waiting page on as Enter does, and held down moves on again at
// each of its repeats, on the keyboard's pace: after half a second, then
// every 33 ms.
TEST_F(PadTest, AMovesOnAWaitingPageAndHeldDownAtEachRepeat)
{
    openAndWait(pages(60));
    tap(QStringLiteral("a"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentLine(), 2);

    constexpr int kHeldMs = 1000;
    press(QStringLiteral("a"));
    fixture.host().runFor(kHeldMs);
    release(QStringLiteral("a"));
    fixture.host().runFor(1000);
    const int repeats =
        (kHeldMs - ControllerInput::kRepeatDelayMs) / ControllerInput::kRepeatIntervalMs + 1;
    EXPECT_EQ(window->runner().currentLine(), 2 + 1 + repeats);
}

// On a page being typed A shows the rest at once, as Enter does; held down
// from the page before, its repeats never finish a page: they move on only
// once it waits.
TEST_F(PadTest, AFinishesAPageOnceAndItsRepeatsLetTheNextBeTyped)
{
    fixture.state().MessageSpeed = 1; // 100 ms a character
    fixture.writeScenario(0, pages(3));
    open();
    fixture.host().runFor(300);
    hearPad(*window);
    tap(QStringLiteral("a"));
    EXPECT_TRUE(waiting());
    EXPECT_EQ(window->runner().currentLine(), 1);

    press(QStringLiteral("a"));
    EXPECT_TRUE(window->runner().messages().isTyping());
    fixture.host().runFor(1000);
    EXPECT_TRUE(window->runner().messages().isTyping()) << "a repeat finished the page";
    EXPECT_EQ(window->runner().currentLine(), 2);
    release(QStringLiteral("a"));
}

// X held skips the pages read only, the right shoulder every page; both
// from 200 ms after the press, as held Ctrl does, and both stop at the
// release. Nothing here has been read yet.
TEST_F(PadTest, XAndTheRightShoulderSkipWhileHeld)
{
    QTemporaryDir folder;
    ReadingRecord record(folder.filePath(QStringLiteral("reading")));
    context.record = &record;
    openAndWait(pages(200));

    press(QStringLiteral("x"));
    fixture.host().runFor(1000);
    EXPECT_LE(window->runner().currentLine(), 2) << "skipped unread pages";
    release(QStringLiteral("x"));
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
    ASSERT_TRUE(runUntilWaiting());

    const int before = window->runner().currentLine();
    press(QStringLiteral("rightshoulder"));
    fixture.host().runFor(SkipControl::kHoldMs - 10);
    EXPECT_EQ(window->runner().currentLine(), before) << "skipping before the hold";
    fixture.host().runFor(1000);
    EXPECT_EQ(window->runner().pace(), ReadingPace::Skip);
    release(QStringLiteral("rightshoulder"));
    const int skippedTo = window->runner().currentLine();
    EXPECT_GT(skippedTo, before + 10);
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
    fixture.host().runFor(2000);
    EXPECT_LE(window->runner().currentLine(), skippedTo + 1);
    context.record = nullptr;
}

// Y turns the automatic advance on and off; the left shoulder goes back a
// page; the backlog, opened from the menu with Start and A, scrolls with
// the d-pad and B closes it; A there goes back to the page selected, and A
// moves on again.
TEST_F(PadTest, YTurnsTheAutomaticAdvanceTheShoulderGoesBackAndTheDpadScrollsTheBacklog)
{
    openAndWait(pages(20, QStringLiteral("頁%1,二行目,三行目,四行目")));
    tapAll(QStringList(9, QStringLiteral("a")));
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(window->runner().currentLine(), 10);
    tap(QStringLiteral("y"));
    EXPECT_EQ(fixture.state().MessageType, 1);
    tap(QStringLiteral("y"));
    EXPECT_EQ(fixture.state().MessageType, 0);

    tap(QStringLiteral("leftshoulder"));
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return window->runner().currentLine() == 9 && waiting(); }, 10'000));

    BacklogView& backlog = window->reader().backlog();
    tapAll({"start", "a"}); // the menu's first entry: the backlog
    ASSERT_TRUE(backlog.isOpen());
    const int newest = backlog.scrollPosition();
    tap(QStringLiteral("dpup"));
    EXPECT_LT(backlog.scrollPosition(), newest);
    tap(QStringLiteral("b"));
    EXPECT_FALSE(backlog.isOpen());
    EXPECT_EQ(window->runner().currentLine(), 9);

    // A in the backlog goes back to the page selected there: the newest one
    // before, as it opens.
    tapAll({"start", "a", "a"});
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return window->runner().currentLine() == 8 && waiting(); }, 10'000));
    // Going back made the window's controls anew, the backlog with them.
    EXPECT_FALSE(window->reader().backlog().isOpen());
    tap(QStringLiteral("a"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->runner().currentLine(), 9);
}

// Held down, the left shoulder goes back page after page at its repeats,
// as Backspace held does.
TEST_F(PadTest, TheLeftShoulderHeldGoesBackPageAfterPage)
{
    openAndWait(pages(30));
    tapAll(QStringList(19, QStringLiteral("a")));
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(window->runner().currentLine(), 20);
    press(QStringLiteral("leftshoulder"));
    fixture.host().runFor(1000);
    release(QStringLiteral("leftshoulder"));
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_LT(window->runner().currentLine(), 18);
}

// Start opens the reader's menu over the waiting page, and with it open
// closes it again; the page still waits.
TEST_F(PadTest, StartOpensTheReadersMenuAndClosesIt)
{
    openAndWait(pages(3));
    EXPECT_EQ(actionOfTap(QStringLiteral("start")), "menu");
    EXPECT_TRUE(window->reader().menu().isOpen());
    EXPECT_EQ(actionOfTap(QStringLiteral("start")), "menu");
    EXPECT_FALSE(window->reader().menu().isOpen());
    EXPECT_EQ(window->runner().currentLine(), 1);
    EXPECT_EQ(window->runner().pageState(), ChapterRunner::PageState::Waiting);
}

// With the menu open the d-pad and the stick move the focus among its
// entries as the arrows do, A chooses the focused one (automatic advance,
// which leaves the menu); X held skips nothing under it.
TEST_F(PadTest, TheMenuIsDrivenWithTheControllerAlone)
{
    openAndWait(pages(30));
    tap(QStringLiteral("start"));
    ReaderMenu& menu = window->reader().menu();
    ASSERT_TRUE(menu.isOpen());
    const struct
    {
        const char* input;
        const char* focus;
    } steps[] = {
        {"dpright", "skip-read"},   {"+leftx", "auto-advance"}, {"dpdown", "scale-down"},
        {"-lefty", "auto-advance"}, {"dpleft", "skip-read"},    {"dpright", "auto-advance"},
    };
    EXPECT_EQ(focusedEntry(menu), "backlog");
    for (const auto& step : steps) {
        tap(QString::fromLatin1(step.input));
        EXPECT_EQ(focusedEntry(menu), step.focus) << "after " << step.input;
    }
    press(QStringLiteral("x"));
    fixture.host().runFor(1000);
    release(QStringLiteral("x"));
    EXPECT_EQ(window->runner().currentLine(), 1);
    EXPECT_TRUE(menu.isOpen());
    tap(QStringLiteral("a"));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(fixture.state().MessageType, 1);
}

// A reader's own mapping of the buttons is what the buttons do.
TEST_F(PadTest, TheReadersMappingIsWhatTheButtonsDo)
{
    mapping.bind(ControllerContext::Reading, QStringLiteral("b"), controller_action::kNextPage);
    mapping.bind(ControllerContext::Reading, QStringLiteral("a"), QString());
    openAndWait(pages(3));
    EXPECT_EQ(actionOfTap(QStringLiteral("a")), "");
    EXPECT_EQ(actionOfTap(QStringLiteral("b")), "next-page");
}

// --- plugged in and out ---------------------------------------------------------------------

// What reading shows every 50 ms over two pages: the line, what the text
// box holds (a digest of its pixels), whether it types, the pace.
QStringList readingEvery50Ms(SimHost& host, GameWindow& window,
                             const std::function<void(qint64 at)>& meanwhile)
{
    QStringList seen;
    const qint64 start = host.now();
    for (qint64 at = 0; at <= 4000; at += 50) {
        host.runFor(start + at - host.now());
        meanwhile(at);
        ChapterRunner& runner = window.runner();
        const QImage& box = runner.messages().textBox().image();
        const QByteArray pixels(reinterpret_cast<const char*>(box.constBits()), box.sizeInBytes());
        seen << QStringLiteral("%1 ms: line %2, box %3, typing %4, pace %5")
                    .arg(at)
                    .arg(runner.currentLine())
                    .arg(qHash(pixels))
                    .arg(runner.messages().isTyping())
                    .arg(static_cast<int>(runner.pace()));
    }
    return seen;
}

// Pads plugged in and taken away while a page is typed, and while it
// waits, change nothing of the reading: the same characters at the same
// times, the same page waiting, the automatic advance at the same moment.
// A pad taken away with X held lets go of it: the skipping it held stops.
TEST_F(PadTest, APadPluggedInOrOutInTheMiddleOfAPageChangesNothingElse)
{
    fixture.state().MessageSpeed = 1;
    fixture.state().MessageType = 1;
    fixture.state().MessageTimer = 1;
    const auto run = [this](bool hotPlug) {
        fixture.writeScenario(0, pages(4));
        open();
        hearPad(*window);
        const QStringList seen = readingEvery50Ms(fixture.host(), *window, [&](qint64 at) {
            if (!hotPlug)
                return;
            if (at == 300)
                plug(1);
            if (at == 650)
                unplug(0);
            if (at == 2100)
                plug(2);
            if (at == 2950)
                unplug(1);
        });
        window->unload();
        window.reset();
        pad.reset();
        plugged = false;
        return seen;
    };
    const QStringList without = run(false);
    const QStringList with = run(true);
    EXPECT_EQ(with, without);

    QTemporaryDir folder;
    fixture.state().MessageType = 0;
    fixture.state().MessageSpeed = 3;
    openAndWait(pages(300));
    press(QStringLiteral("x"));
    fixture.host().runFor(500);
    ASSERT_EQ(window->runner().pace(), ReadingPace::Skip);
    unplug(0);
    EXPECT_EQ(window->runner().pace(), ReadingPace::Normal);
    const int stoppedAt = window->runner().currentLine();
    fixture.host().runFor(1000);
    EXPECT_LE(window->runner().currentLine(), stoppedAt + 1);
}

// --- the board of kana in the name dialog ---------------------------------------------------

// From あ: to み, な and と, pressing each (the board's own rules move
// the focus), then Start to 決定 and A.
const QStringList kMinato{
    "dpright", "dpright", "dpright", "dpright", "dpright", "dpright", "dpdown", "a",      "dpleft",
    "dpleft",  "dpleft",  "dpleft",  "dpleft",  "dpleft",  "dpdown",  "dpdown", "dpdown", "a",
    "dpup",    "dpright", "dpright", "dpright", "dpright", "a",       "start",  "a"};
// From あ to the page of katakana, and back to ア.
const QStringList kToKatakana{"dpup",   "dpright", "a",      "dpdown",
                              "dpleft", "dpleft",  "dpleft", "dpleft"};

struct NameCase
{
    const char* name;
    QStringList taps;
    QString chosen;
};

class BoardNames : public PadTest, public ::testing::WithParamInterface<NameCase>
{
};

// With a pad plugged in, the name dialog the story opens has the board of
// kana over it, the name offered on it; the pad alone makes the name, which
// is kept as OK keeps it, and reading goes on.
TEST_P(BoardNames, AreMadeWithTheControllerAlone)
{
    onName = [](NameEntryDialog&) {}; // the pad answers it
    fixture.writeScenario(0, QStringList{QStringLiteral("C"), QStringLiteral("8 1 ,＠です")});
    open();
    hearPad(*window);
    ASSERT_TRUE(runUntilNameDialog());
    NameEntryDialog& dialog = *nameDialog();
    ASSERT_NE(dialog.kanaBoard(), nullptr);
    EXPECT_EQ(dialog.kanaBoard()->board().text(), kDefaultName);
    EXPECT_TRUE(dialog.kanaBoard()->board().isOffered());
    lookAtIt();
    tapAll(GetParam().taps);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(nameDialog(), nullptr);
    EXPECT_EQ(fixture.state().CharaName, GetParam().chosen);
    EXPECT_EQ(fixture.stored(QStringLiteral("Chara_nm")), GetParam().chosen);
    EXPECT_EQ(window->runner().messages().page().lines, QStringList{GetParam().chosen + "です"});
}

INSTANTIATE_TEST_SUITE_P(
    NameDialog, BoardNames,
    ::testing::Values(NameCase{"Minato", kMinato, QStringLiteral("みなと")},
                      NameCase{"MinatoInKatakana", kToKatakana + kMinato, QStringLiteral("ミナト")},
                      // Start goes to 決定: the name offered, as it stands.
                      NameCase{"TheNameOffered", {"start", "a"}, kDefaultName},
                      // B takes the name offered away; with nothing left, B again brings
                      // it back.
                      NameCase{
                          "TheNameOfferedAfterLeaving", {"b", "b", "start", "a"}, kDefaultName},
                      NameCase{"BlankIsTheFallbackName", {"b", "start", "a"}, kFallbackName},
                      // The seventeenth あ types nothing.
                      NameCase{"AtMostTheLimit",
                               QStringList(kMaxNameLength + 1, "a") << "start"
                                                                    << "a",
                               QString(kMaxNameLength, QChar(u'あ'))}),
    CaseName());

// The board stands over the dialog's row, which stays where it was; what it
// makes shows in the text box too, and Enter there still takes it as OK.
TEST_F(PadTest, TheBoardStandsOverTheRowAndTheTextBoxShowsItsName)
{
    onName = [](NameEntryDialog&) {};
    fixture.writeScenario(0, QStringList{QStringLiteral("C")} << pages(1));
    open();
    hearPad(*window);
    ASSERT_TRUE(runUntilNameDialog());
    NameEntryDialog& dialog = *nameDialog();
    const KanaBoardView& board = *dialog.kanaBoard();
    EXPECT_EQ(dialog.rowTop(), board.height());
    EXPECT_GE(dialog.Text1().y(), board.geometry().bottom());
    EXPECT_EQ(dialog.height(), board.height() + 49);
    EXPECT_EQ(dialog.geometry().top() + dialog.rowTop(), window->frameGeometry().top() + 6500 / 15);
    EXPECT_EQ(board.focusPolicy(), Qt::NoFocus) << "the keyboard stays with the text box";
    lookAtIt();
    tapAll({"dpright", "a"});
    EXPECT_EQ(dialog.Text1().text(), "い");
    pressKey(dialog.Text1(), Qt::Key_Return);
    EXPECT_EQ(fixture.state().CharaName, "い");
}

// A pad plugged in while the dialog is open brings the board at its first
// press, which does nothing more; without a pad there is no board.
TEST_F(PadTest, APadUsedInTheOpenDialogBringsTheBoard)
{
    onName = [](NameEntryDialog&) {};
    fixture.writeScenario(0, QStringList{QStringLiteral("C")} << pages(1));
    open();
    ASSERT_TRUE(runUntilNameDialog());
    NameEntryDialog& dialog = *nameDialog();
    EXPECT_EQ(dialog.kanaBoard(), nullptr);
    EXPECT_EQ(dialog.height(), 49);
    const int rowAt = dialog.geometry().top();
    hearPad(*window);
    lookAtIt();
    tap(QStringLiteral("a"));
    ASSERT_NE(dialog.kanaBoard(), nullptr);
    EXPECT_EQ(dialog.kanaBoard()->board().text(), kDefaultName);
    EXPECT_EQ(dialog.geometry().top() + dialog.rowTop(), rowAt);
    tapAll({"a", "start", "a"});
    EXPECT_EQ(fixture.state().CharaName, "あ");
}

// --- the guard --------------------------------------------------------------------------------

// A pressed on to the name dialog: the press that comes sooner than 0.4 s
// after it showed, and the repeats of A held down from the page before,
// answer nothing; a press after that does.
TEST_F(PadTest, TheGuardHoldsBackAnEarlyAAndOneHeldFromThePageBefore)
{
    onName = [](NameEntryDialog&) {};
    fixture.writeScenario(0,
                          QStringList{QStringLiteral("8 1 ,前"), QStringLiteral("C")} << pages(1));
    open();
    ASSERT_TRUE(runUntilWaiting());
    hearPad(*window);
    press(QStringLiteral("a")); // moves on to the dialog, and stays down
    ASSERT_TRUE(runUntilNameDialog());
    NameEntryDialog& dialog = *nameDialog();
    fixture.host().runFor(1000); // repeats all the while
    release(QStringLiteral("a"));
    EXPECT_EQ(dialog.kanaBoard()->board().text(), kDefaultName);
    EXPECT_TRUE(dialog.kanaBoard()->board().isOffered());

    // Shown anew: a press at once is held back, one after the guard is not.
    window->unload();
    window.reset();
    pad.reset();
    open();
    hearPad(*window);
    ASSERT_TRUE(runUntilWaiting());
    tap(QStringLiteral("a"));
    ASSERT_TRUE(runUntilNameDialog());
    tap(QStringLiteral("a"));
    EXPECT_TRUE(nameDialog()->kanaBoard()->board().isOffered());
    lookAtIt();
    tap(QStringLiteral("a"));
    EXPECT_EQ(nameDialog()->kanaBoard()->board().text(), "あ");
}

// --- the bookmarks ---------------------------------------------------------------------------

// The bookmarks from the controller alone: Start, along the menu to しおり
// and A; A keeps the page in the first free slot; over a bookmark the
// question comes up, the d-pad goes to いいえ and A answers it, then A on
// はい keeps the page there; the d-pad goes down a row of slots; B closes
// the window, and the page waits as it did.
TEST_F(BookmarkPadTest, BookmarksAreKeptWithTheControllerAlone)
{
    openChosen(1);
    ASSERT_TRUE(readTo(4));
    hearPad(*window);
    const auto openBookmarks = [this] {
        tap(QStringLiteral("start"));
        ReaderMenu& menu = window->reader().menu();
        ASSERT_TRUE(menu.isOpen());
        for (int taps = 0; taps < menu.view().entryCount() && focusedEntry(menu) != "bookmarks";
             ++taps)
            tap(QStringLiteral("dpright"));
        ASSERT_EQ(focusedEntry(menu), "bookmarks");
        tap(QStringLiteral("a"));
        ASSERT_TRUE(shown());
        ASSERT_EQ(top(), shown());
    };
    ASSERT_NO_FATAL_FAILURE(openBookmarks());
    EXPECT_EQ(shown()->focusWidget(), &shown()->tile(1)) << "the first free slot";
    tap(QStringLiteral("a"));
    ASSERT_TRUE(settleBookmarks());
    ASSERT_TRUE(onDisk(1));
    EXPECT_EQ(onDisk(1)->place.line, 4);
    tap(QStringLiteral("b"));
    EXPECT_FALSE(shown());

    ASSERT_TRUE(readTo(15));
    ASSERT_NO_FATAL_FAILURE(openBookmarks());
    EXPECT_EQ(shown()->focusWidget(), &shown()->tile(2));
    tap(QStringLiteral("dpleft"));
    EXPECT_EQ(shown()->focusWidget(), &shown()->tile(1));
    for (const bool yes : {false, true}) {
        tap(QStringLiteral("a"));
        auto* asked = qobject_cast<QuestionDialog*>(top());
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked, shown()->question());
        lookAtIt();
        if (!yes) {
            tap(QStringLiteral("dpright"));
            EXPECT_EQ(asked->focusWidget(), &asked->noButton());
        }
        tap(QStringLiteral("a"));
        EXPECT_FALSE(shown()->question());
        ASSERT_TRUE(settleBookmarks());
        EXPECT_EQ(onDisk(1)->place.line, yes ? 15 : 4);
    }
    EXPECT_EQ(top(), shown());
    tap(QStringLiteral("dpdown"));
    EXPECT_EQ(shown()->focusWidget(), &shown()->tile(1 + BookmarksWindow::kColumns));
    tap(QStringLiteral("b"));
    EXPECT_FALSE(shown());
    EXPECT_TRUE(window->runner().isWaitingForPlayer());
    EXPECT_EQ(line(), 15);
}

// --- the windows of controls ------------------------------------------------------------------

// The settings dialog from the controller alone: the d-pad along its rows
// and from row to row (onto the option chosen in it, as Tab goes), A
// choosing an option (the sample typed as for a click), up and down on the
// scroll bar stepping the interval, B as OK.
TEST_F(PadTest, TheSettingsDialogIsSetWithTheControllerAlone)
{
    onSettings = [](SettingsDialog&) {};
    settingsReadingMs = 600'000;
    openAndWait(pages(3));
    ASSERT_TRUE(actionSetFor(*window, A::Settings)->trigger(A::Settings));
    auto* settings = qobject_cast<SettingsDialog*>(top());
    ASSERT_NE(settings, nullptr);
    // From the speed chosen, where Tab comes first.
    settings->Option1(1).setFocus();
    tapAll({"dpright", "a"});
    EXPECT_TRUE(settings->Option1(2).isChecked()) << "遅い";
    EXPECT_EQ(settings->PreviewBusy(), 1);
    tapAll({"dpdown", "dpright", "dpright"});
    ASSERT_EQ(settings->focusWidget(), &settings->VScroll1());
    tapAll({"dpdown", "dpdown", "-lefty"});
    EXPECT_EQ(settings->lbl_Interval().text(), "4");
    tapAll({"dpright", "dpdown"});
    EXPECT_EQ(settings->focusWidget(), &settings->Option3(0)) << "ON, chosen";
    tapAll({"dpright", "a"});
    EXPECT_TRUE(settings->Option3(1).isChecked()) << "OFF";
    tapAll({"dpdown", "dpdown"});
    EXPECT_EQ(settings->focusWidget(), &settings->Option1(2)) << "past OK, round to the first row";
    tap(QStringLiteral("b"));
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(fixture.state().MessageSpeed, 2);
    EXPECT_EQ(fixture.state().MessageTimer, 4);
    EXPECT_EQ(fixture.state().SoundUse, 0);
}

// The chapter select: the d-pad to a chapter, A plays it.
TEST_F(PadTest, TheChapterSelectPlaysTheChapterTheControllerChooses)
{
    fixture.store(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    int played = 0;
    context.openGameWindow = [&] { played = fixture.state().CurrentChapter; };
    ChapterSelect select(context);
    select.load();
    select.show();
    hearPad(select);
    select.Command1(0).setFocus();
    tapAll({"dpdown", "a"});
    EXPECT_EQ(played, 2);
    tap(QStringLiteral("b"));
    EXPECT_TRUE(select.isUnloaded());
}

// The title's buttons: the d-pad moves the focus ring among them, A presses
// the one it is on (the version box, which A closes again).
TEST_F(PadTest, TheTitlesButtonsAndTheVersionBoxAnswerTheController)
{
    TitleScreen title(context);
    title.load();
    title.show();
    hearPad(title);
    tapAll({"dpdown", "dpdown", "dpdown"}); // はじめから, おわり, バージョン
    ASSERT_EQ(title.focusedButton(), &title.pic_info(0));
    // The reader lets go of A, reads the box, then presses A again.
    bool answered = false;
    fixture.host().setIdleHandler([&] {
        auto* box = qobject_cast<MessageBox*>(top());
        if (!box || answered)
            return false;
        answered = true;
        EXPECT_EQ(box->text(), TitleScreen::versionText(kVersion));
        for (const bool down : {false, true, false})
            controllers().buttonChanged(0, QStringLiteral("a"), down);
        return true;
    });
    tap(QStringLiteral("a"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(fixture.host().messageBoxes(), QStringList()) << "the box was left to the host";
}

} // namespace
} // namespace lumieno::testing
