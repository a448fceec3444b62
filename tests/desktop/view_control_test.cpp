// The program's keys (the window scale and full screen) reach the view's
// actions from every window, after what the window's own controls take:
// one named table, the keys sent as the windowing system sends them.

#include "screens/reader/reader_controls.h"
#include "screens/widgets/backlog_view.h"
#include "screens/windows/title_screen.h"
#include "support/case_name.h"
#include "support/player.h"
#include "view_fixture.h"

#include <vector>

namespace lumieno::testing {
namespace {

using A = ReaderAction;

// Where a case's key is pressed. Every place except TitleScreen opens the game window, and every
// one of those except GameWindow itself is put into full screen first, so a new value gets a
// full-screen game window unless the test body says otherwise.
enum class Where
{
    GameWindow,
    FullScreen,        // the game window, full screen
    DialogFullScreen,  // the settings over the full-screen game window
    BacklogFullScreen, // the backlog open over it
    TitleScreen,
};

// One row of the table: the key with its modifiers, the place it is sent to, and the single action
// that must come of it.
struct ProgramKeyCase
{
    const char* name;
    Where where;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    ReaderAction action;
};

// ViewTest already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class ProgramKeyBindings : public ViewTest, public ::testing::WithParamInterface<ProgramKeyCase>
{
};

// Builds the place the case names, then listens to the action sets, sends one press and release to
// the target widget and compares everything that was heard with the expected action.
TEST_P(ProgramKeyBindings, TheKeyReachesItsActionFromTheWindow)
{
    const ProgramKeyCase& c = GetParam();
    std::unique_ptr<TitleScreen> title;
    QWidget* target = nullptr;
    if (c.where == Where::TitleScreen) {
        // No game window is opened on this path, so window stays null, which the choice of action
        // sets below depends on.
        title = std::make_unique<TitleScreen>(context);
        title->load();
        title->show();
        target = title.get();
    } else {
        openGameWindow({QStringLiteral("8 1 アン,いち"), QStringLiteral("8 1 アン,に")});
        target = window.get();
        // This F11 is sent before anything listens, so it never counts among the actions heard.
        if (c.where != Where::GameWindow) {
            press(*window, Qt::Key_F11);
            ASSERT_TRUE(window->isFullScreen());
        }
        if (c.where == Where::DialogFullScreen) {
            ASSERT_TRUE(window->reader().actions().trigger(A::Settings));
            ASSERT_NE(window->openDialog(), nullptr);
            target = window->openDialog();
        }
        if (c.where == Where::BacklogFullScreen) {
            // The target stays the game window: the key is sent there, not to the backlog.
            ASSERT_TRUE(window->reader().openBacklog());
        }
    }
    // The listeners write into this list by reference, so it is declared before their handles and
    // outlives them.
    std::vector<ReaderAction> done;
    std::vector<Listening> listening;
    std::vector<ActionSet*> sets{&view.actions()};
    // The reader's sets exist only with a game window. Listening to all of them also shows an
    // action that fires in a set besides the expected one.
    if (window)
        sets.insert(sets.end(), {&window->reader().actions(), &window->reader().backlogActions()});
    for (ActionSet* actions : sets) {
        listening.push_back(actions->listen([&done](ReaderAction action, const ActionInput& input) {
            // Releases are left out, so a press and its release count once.
            if (!input.release)
                done.push_back(action);
        }));
    }
    holdKey(*target, c.key, c.modifiers);
    releaseKey(*target, c.key, c.modifiers);
    settle();
    // The whole list is compared, so an extra action fails too: Escape over an open backlog must
    // give Close alone, not Close followed by LeaveFullScreen.
    EXPECT_EQ(done, std::vector<ReaderAction>{c.action});
    if (title)
        title->unload();
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// ScaleUp has three rows because the plus arrives with Shift, as an unshifted equals key, or with
// the keypad modifier. F11 expects FullScreen in both states, while Escape expects
// LeaveFullScreen.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProgramKeyBindings,
    ::testing::Values(
        ProgramKeyCase{"CtrlPlus", Where::GameWindow, Qt::Key_Plus, kCtrl | Qt::ShiftModifier,
                       A::ScaleUp},
        ProgramKeyCase{"CtrlEqual", Where::GameWindow, Qt::Key_Equal, kCtrl, A::ScaleUp},
        ProgramKeyCase{"CtrlKeypadPlus", Where::GameWindow, Qt::Key_Plus,
                       kCtrl | Qt::KeypadModifier, A::ScaleUp},
        ProgramKeyCase{"CtrlMinus", Where::GameWindow, Qt::Key_Minus, kCtrl, A::ScaleDown},
        ProgramKeyCase{"Ctrl0", Where::GameWindow, Qt::Key_0, kCtrl, A::ScaleReset},
        ProgramKeyCase{"F11", Where::GameWindow, Qt::Key_F11, Qt::NoModifier, A::FullScreen},
        ProgramKeyCase{"AltReturn", Where::GameWindow, Qt::Key_Return, Qt::AltModifier,
                       A::FullScreen},
        ProgramKeyCase{"F11InFullScreen", Where::FullScreen, Qt::Key_F11, Qt::NoModifier,
                       A::FullScreen},
        ProgramKeyCase{"EscapeInFullScreen", Where::FullScreen, Qt::Key_Escape, Qt::NoModifier,
                       A::LeaveFullScreen},
        ProgramKeyCase{"EscapeInADialogInFullScreen", Where::DialogFullScreen, Qt::Key_Escape,
                       Qt::NoModifier, A::LeaveFullScreen},
        ProgramKeyCase{"CtrlMinusInADialog", Where::DialogFullScreen, Qt::Key_Minus, kCtrl,
                       A::ScaleDown},
        // An open backlog closes first.
        ProgramKeyCase{"EscapeWithTheBacklogOpen", Where::BacklogFullScreen, Qt::Key_Escape,
                       Qt::NoModifier, A::Close},
        ProgramKeyCase{"CtrlPlusOnTheTitle", Where::TitleScreen, Qt::Key_Plus,
                       kCtrl | Qt::ShiftModifier, A::ScaleUp},
        ProgramKeyCase{"CtrlMinusOnTheTitle", Where::TitleScreen, Qt::Key_Minus, kCtrl,
                       A::ScaleDown},
        ProgramKeyCase{"Ctrl0OnTheTitle", Where::TitleScreen, Qt::Key_0, kCtrl, A::ScaleReset}),
    CaseName());

// The program's actions are found from any window, as its keys reach them.
TEST_F(ViewTest, TheProgramsActionsAreFoundFromEveryWindow)
{
    TitleScreen title(context);
    EXPECT_EQ(actionSetFor(title, A::ScaleUp), &view.actions());
    // The lookup depends on the present state: it gives null while the action cannot be used.
    EXPECT_EQ(actionSetFor(title, A::FullScreen), nullptr) << "no game window is open";
    openGameWindow({QStringLiteral("8 1 アン,いち")});
    EXPECT_EQ(actionSetFor(*window, A::FullScreen), &view.actions());
    EXPECT_EQ(actionSetFor(*window, A::LeaveFullScreen), nullptr);
    ASSERT_TRUE(actionSetFor(*window, A::FullScreen)->trigger(A::FullScreen));
    settle();
    EXPECT_TRUE(window->isFullScreen());
    // The same lookup gave null before full screen was entered.
    EXPECT_EQ(actionSetFor(*window, A::LeaveFullScreen), &view.actions());
}

} // namespace
} // namespace lumieno::testing
