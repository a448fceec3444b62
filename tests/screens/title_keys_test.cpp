// The title screen from the keyboard: Tab and the arrow keys move a visible
// focus among the buttons shown, Enter and Space press the focused one as a
// click would; and Escape closes the profile page as its button does.

#include "screen_test.h"
#include "screens/widgets/focus_ring.h"
#include "screens/widgets/picture_button.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/title_screen.h"
#include "support/case_name.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

namespace lumieno::testing {
namespace {

enum Button
{
    New,
    Continue,
    End,
    Info,
    Profile,
    None,
};

PictureButton& normalPicture(TitleScreen& form, Button button)
{
    switch (button) {
    case New:
        return form.pic_new(0);
    case Continue:
        return form.pic_load(0);
    case End:
        return form.pic_end(0);
    case Info:
        return form.pic_info(0);
    default:
        return form.pic_aboutnn(0);
    }
}

Button focusOf(TitleScreen& form)
{
    for (Button button : {New, Continue, End, Info, Profile}) {
        if (form.focusedButton() == &normalPicture(form, button))
            return button;
    }
    return None;
}

// A key as the window system delivers it: to the window, then its focus.
void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

FocusRing* ringOf(TitleScreen& form)
{
    return form.findChild<FocusRing*>();
}

struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct FocusCase
{
    const char* name;
    const char* stored; // the progress, which shows continue and profile
    std::vector<Press> keys;
    std::vector<Button> focus; // after each key
};

class TitleFocus : public ScreenTest, public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P(TitleFocus, KeysMoveAVisibleFocusAmongTheButtonsShown)
{
    store(kKeyChapter, QString::fromLatin1(GetParam().stored));
    TitleScreen form(m_context);
    form.load();
    form.show();
    // A player who never presses a key sees no focus.
    EXPECT_EQ(focusOf(form), None);
    ASSERT_NE(ringOf(form), nullptr);
    EXPECT_TRUE(ringOf(form)->isHidden());

    std::vector<Button> seen;
    for (const Press& press : GetParam().keys) {
        pressKey(form, press.key, press.modifiers);
        seen.push_back(focusOf(form));
        // The ring stands just around the focused picture, over its
        // highlight.
        const QWidget& focused = normalPicture(form, seen.back());
        EXPECT_TRUE(ringOf(form)->isVisible());
        EXPECT_EQ(ringOf(form)->geometry(), focused.geometry().adjusted(-2, -2, 2, 2));
    }
    EXPECT_EQ(seen, GetParam().focus);
    // Moving the focus presses nothing.
    EXPECT_TRUE(m_store.writes().isEmpty());
    EXPECT_TRUE(m_host.messageBoxes().isEmpty());
    form.unload();
}

const Press kTab{Qt::Key_Tab};
const Press kBacktab{Qt::Key_Backtab, Qt::ShiftModifier};

INSTANTIATE_TEST_SUITE_P(
    Keys, TitleFocus,
    ::testing::Values(
        // Nothing reached yet: new game, end and the version only.
        FocusCase{
            "TabGoesRoundTheButtonsShown", "0", {kTab, kTab, kTab, kTab}, {New, End, Info, New}},
        FocusCase{"ShiftTabGoesBack", "0", {kTab, kBacktab, kBacktab}, {New, Info, End}},
        FocusCase{"ShiftTabFirstStartsAtTheFirstButton", "0", {kBacktab}, {New}},
        FocusCase{"DownAndRightGoOn", "0", {{Qt::Key_Down}, {Qt::Key_Right}}, {New, End}},
        FocusCase{"UpAndLeftGoBack",
                  "0",
                  {{Qt::Key_Down}, {Qt::Key_Up}, {Qt::Key_Left}},
                  {New, Info, End}},
        FocusCase{"ContinueOnceAChapterIsReached", "2", {kTab, kTab, kTab}, {New, Continue, End}},
        FocusCase{"AllFiveAfterTheEpilogue",
                  "5",
                  {kTab, kTab, kTab, kTab, kTab, kTab},
                  {New, Continue, End, Info, Profile, New}}),
    CaseName());

struct PressCase
{
    const char* name;
    const char* stored;
    int tabs; // Tab presses before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    // What follows: the game window opened, the program ended, the version
    // shown, the profile shown.
    int games;
    int quits;
    int versions;
    int profiles;
};

class TitlePress : public ScreenTest, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(TitlePress, EnterAndSpacePressTheFocusedButtonAsAClickWould)
{
    const PressCase& c = GetParam();
    store(kKeyChapter, QString::fromLatin1(c.stored));
    TitleScreen form(m_context);
    int games = 0;
    int profiles = 0;
    std::vector<int> quits;
    m_context.openGameWindow = [&] {
        ++games;
        EXPECT_EQ(m_state.CurrentChapter, 0); // a new game, as a click starts it
    };
    form.setQuitHandler([&](int status) { quits.push_back(status); });
    m_host.setIdleHandler([&] {
        auto* page = qobject_cast<ProfilePage*>(m_host.topModal());
        if (!page || page->isUnloaded())
            return false;
        ++profiles;
        click(page->Command1());
        return true;
    });
    form.load();
    form.show();
    for (int tab = 0; tab < c.tabs; ++tab)
        pressKey(form, Qt::Key_Tab);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
    QCoreApplication::sendEvent(form.windowHandle(), &press);
    EXPECT_EQ(games, c.games);
    EXPECT_EQ(int(quits.size()), c.quits);
    EXPECT_EQ(int(m_host.messageBoxes().size()), c.versions);
    EXPECT_EQ(profiles, c.profiles);
    if (c.quits > 0) {
        EXPECT_EQ(quits.front(), 0);
    }
    form.unload();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TitlePress,
    ::testing::Values(
        PressCase{"EnterOnNewGame", "0", 1, Qt::Key_Return, Qt::NoModifier, false, 1, 0, 0, 0},
        PressCase{"KeypadEnterOnNewGame", "0", 1, Qt::Key_Enter, Qt::KeypadModifier, false, 1, 0, 0,
                  0},
        PressCase{"SpaceOnEnd", "0", 2, Qt::Key_Space, Qt::NoModifier, false, 0, 1, 0, 0},
        PressCase{"EnterOnTheVersion", "0", 3, Qt::Key_Return, Qt::NoModifier, false, 0, 0, 1, 0},
        PressCase{"SpaceOnTheProfile", "5", 5, Qt::Key_Space, Qt::NoModifier, false, 0, 0, 0, 1},
        // Nothing has the focus before a key moved it there.
        PressCase{"EnterWithNoFocus", "5", 0, Qt::Key_Return, Qt::NoModifier, false, 0, 0, 0, 0},
        PressCase{"SpaceWithNoFocus", "5", 0, Qt::Key_Space, Qt::NoModifier, false, 0, 0, 0, 0},
        // A key held down from before presses nothing, as a click cannot.
        PressCase{"HeldEnter", "0", 1, Qt::Key_Return, Qt::NoModifier, true, 0, 0, 0, 0},
        PressCase{"OtherKey", "0", 1, Qt::Key_N, Qt::NoModifier, false, 0, 0, 0, 0}),
    CaseName());

// The mouse keeps working beside the keyboard's focus: a click on another
// button presses that one, and the focus stays where the keys put it.
TEST_F(ScreenTest, AClickPressesItsOwnButtonWhateverHasTheFocus)
{
    TitleScreen form(m_context);
    std::vector<int> quits;
    form.setQuitHandler([&](int status) { quits.push_back(status); });
    form.load();
    form.show();
    pressKey(form, Qt::Key_Tab); // new game
    click(form.pic_end(0));
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_EQ(form.focusedButton(), &form.pic_new(0));
    form.unload();
}

struct EscapeCase
{
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

class ProfileEscape : public ScreenTest, public ::testing::WithParamInterface<EscapeCase>
{
};

TEST_P(ProfileEscape, EscapeClosesThePageAsItsButtonDoes)
{
    ProfilePage page(m_host);
    int buttonClicks = 0;
    QObject::connect(&page.Command1(), &QPushButton::clicked, [&] { ++buttonClicks; });
    int escapes = 0;
    bool openAfterTheKey = false;
    m_host.setIdleHandler([&] {
        if (m_host.topModal() != &page || page.isUnloaded())
            return false;
        if (escapes == 0) {
            ++escapes;
            pressKey(page, Qt::Key_Escape, GetParam().modifiers);
            return true;
        }
        // Still open: the player closes it with its button.
        openAfterTheKey = true;
        click(page.Command1());
        return true;
    });
    page.showModal();
    EXPECT_TRUE(page.isUnloaded());
    EXPECT_EQ(openAfterTheKey, !GetParam().closes);
    EXPECT_EQ(buttonClicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, ProfileEscape,
                         ::testing::Values(EscapeCase{"Escape", Qt::NoModifier, true},
                                           EscapeCase{"CtrlEscape", Qt::ControlModifier, false},
                                           EscapeCase{"AltEscape", Qt::AltModifier, false}),
                         CaseName());

} // namespace
} // namespace lumieno::testing
