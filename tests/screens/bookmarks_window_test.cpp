// The bookmarks' window from the keyboard, the mouse and a controller's
// actions: the focus round the slots and buttons (up and down by a row), the
// ways out, what each way offers, and what a screen reader is told.

#include "bookmark_fixture.h"
#include "screens/actions/action_set.h"

#include <QTest>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

class BookmarksWindowTest : public BookmarkTest
{
protected:
    // The window over page 4, with a bookmark kept there in slot 1.
    void openOverAPage()
    {
        openChosen(1);
        ASSERT_TRUE(readTo(4));
        keepInTheWindow();
        ASSERT_TRUE(shown());
    }
    QWidget* focused() { return shown()->focusWidget(); }
};

} // namespace

TEST_F(BookmarksWindowTest, TheKeysMoveTheFocusRoundTheSlotsAndButtons)
{
    ASSERT_NO_FATAL_FAILURE(openOverAPage());
    BookmarksWindow& open = *shown();
    EXPECT_EQ(focused(), &open.tile(1));
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, &open.tile(2)},
        {Qt::Key_Down, Qt::NoModifier, &open.tile(6)},
        {Qt::Key_Down, Qt::NoModifier, &open.tile(10)},
        {Qt::Key_Down, Qt::NoModifier, &open.tile(10)}, // the last row
        {Qt::Key_Up, Qt::NoModifier, &open.tile(6)},
        {Qt::Key_Left, Qt::NoModifier, &open.tile(5)},
        {Qt::Key_Left, Qt::NoModifier, &open.tile(4)}, // round the end of a row
        {Qt::Key_Tab, Qt::NoModifier, &open.tile(5)},
        {Qt::Key_Backtab, Qt::ShiftModifier, &open.tile(4)},
        {Qt::Key_Up, Qt::NoModifier, &open.tile(4)}, // the first row
        {Qt::Key_Left, Qt::NoModifier, &open.tile(3)},
        {Qt::Key_Left, Qt::NoModifier, &open.tile(2)},
        {Qt::Key_Left, Qt::NoModifier, &open.tile(1)},
        // The quick bookmark is kept by its key alone: passed over.
        {Qt::Key_Left, Qt::NoModifier, &open.openButton()},
        {Qt::Key_Up, Qt::NoModifier, &open.keepButton()},
        {Qt::Key_Backtab, Qt::ShiftModifier, &open.closeButton()},
        {Qt::Key_Tab, Qt::NoModifier, &open.keepButton()},
    };
    int step = 0;
    for (const auto& [key, modifiers, to] : steps) {
        pressKey(open, key, modifiers);
        EXPECT_EQ(focused(), to) << "step " << step;
        ++step;
    }
    // Space on the way to go to a page switches to it, as a click does.
    pressKey(open, Qt::Key_Down);
    ASSERT_EQ(focused(), &open.openButton());
    pressKey(open, Qt::Key_Space);
    EXPECT_EQ(open.way(), BookmarksWindow::Way::Open);
    EXPECT_EQ(focused(), &open.tile(1)) << "the one bookmark there is";
}

namespace {
struct CloseCase
{
    const char* name;
    std::function<void(BookmarksWindow&)> close;
};
class ClosingTheWindow : public BookmarksWindowTest, public ::testing::WithParamInterface<CloseCase>
{
};
} // namespace

// Every way out closes the window, keeps nothing and lets the page go on.
TEST_P(ClosingTheWindow, LetsThePageGoOn)
{
    openChosen(1);
    ASSERT_TRUE(readTo(4));
    pressKey(*window, Qt::Key_S);
    ASSERT_TRUE(shown());
    GetParam().close(*shown());
    EXPECT_FALSE(shown());
    EXPECT_TRUE(window->runner().isWaitingForPlayer());
    EXPECT_FALSE(onDisk(1));
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 9);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, ClosingTheWindow,
    ::testing::Values(CloseCase{"Escape", [](BookmarksWindow& w) { pressKey(w, Qt::Key_Escape); }},
                      CloseCase{"S", [](BookmarksWindow& w) { pressKey(w, Qt::Key_S); }},
                      CloseCase{"RightClick",
                                [](BookmarksWindow& w) {
                                    QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier,
                                                      QPoint(6, 300));
                                }},
                      CloseCase{"CloseButton", [](BookmarksWindow& w) { click(w.closeButton()); }},
                      CloseCase{"CloseAction",
                                [](BookmarksWindow& w) {
                                    ActionSet* actions = actionSetFor(w, ReaderAction::Close);
                                    ASSERT_TRUE(actions);
                                    EXPECT_TRUE(actions->trigger(ReaderAction::Close));
                                }}),
    CaseName());

// A controller knows only the window in front and the actions: it moves the
// focus, keeps the page where the focus is, and closes the window.
TEST_F(BookmarksWindowTest, AControllerDrivesItThroughTheActions)
{
    openChosen(1);
    ASSERT_TRUE(readTo(9));
    ActionSet* reader = actionSetFor(*window, ReaderAction::Bookmarks);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->trigger(ReaderAction::Bookmarks));
    BookmarksWindow& open = *shown();
    const auto trigger = [&open](ReaderAction action) {
        ActionSet* actions = actionSetFor(open, action);
        return actions && actions->trigger(action);
    };
    ASSERT_TRUE(trigger(ReaderAction::FocusNext));
    ASSERT_TRUE(trigger(ReaderAction::FocusNext));
    EXPECT_EQ(focused(), &open.tile(3));
    ASSERT_TRUE(trigger(ReaderAction::PressFocused));
    ASSERT_TRUE(settleBookmarks());
    ASSERT_TRUE(onDisk(3));
    EXPECT_EQ(onDisk(3)->place.line, 9);
    ASSERT_TRUE(trigger(ReaderAction::Close));
    EXPECT_FALSE(shown());
}

// Going to a page, only the slots that hold one can be chosen, the quick
// bookmark among them; keeping one, every numbered slot can, the quick one
// not. A click on a free slot while going to a page does nothing.
TEST_F(BookmarksWindowTest, EachWayOffersWhatItCanDo)
{
    ASSERT_NO_FATAL_FAILURE(openOverAPage());
    BookmarksWindow& open = *shown();
    pressKey(open, Qt::Key_Escape);
    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    pressKey(*window, Qt::Key_S);
    ASSERT_TRUE(shown());
    BookmarksWindow& again = *shown();
    EXPECT_FALSE(again.tile(BookmarkShelf::kQuickSlot).isEnabled());
    for (int slot = 1; slot <= BookmarkShelf::kSlots; ++slot)
        EXPECT_TRUE(again.tile(slot).isEnabled()) << slot;
    again.setWay(BookmarksWindow::Way::Open);
    EXPECT_TRUE(again.tile(BookmarkShelf::kQuickSlot).isEnabled());
    EXPECT_TRUE(again.tile(1).isEnabled());
    for (int slot = 2; slot <= BookmarkShelf::kSlots; ++slot)
        EXPECT_FALSE(again.tile(slot).isEnabled()) << slot;
    click(again.tile(5));
    settle();
    EXPECT_EQ(shown(), &again);
    EXPECT_FALSE(bookmarks().isBusy());

    // Where no page may be kept (the title screen), the window only opens.
    BookmarksWindow titles(fixture.host(), *shelf, false);
    EXPECT_TRUE(titles.keepButton().isHidden());
    EXPECT_EQ(titles.way(), BookmarksWindow::Way::Open);
    titles.setWay(BookmarksWindow::Way::Keep);
    EXPECT_EQ(titles.way(), BookmarksWindow::Way::Open);
}

// A screen reader hears the window's name and what to do, each slot by all
// it shows, each button by what it does.
TEST_F(BookmarksWindowTest, AScreenReaderIsToldWhatEachPartIs)
{
    ASSERT_NO_FATAL_FAILURE(openOverAPage());
    BookmarksWindow& open = *shown();
    EXPECT_EQ(open.accessibleName(), QStringLiteral("しおり"));
    EXPECT_EQ(open.accessibleDescription(),
              QStringLiteral("今のページを残すしおりを選んでください（F5 でクイックしおり）"));
    EXPECT_EQ(open.tile(1).accessibleName(), QStringLiteral("しおり 1：第1章の1ページ目、") +
                                                 BookmarkTile::timeTextOf(onDisk(1)->keptAt));
    EXPECT_EQ(open.tile(1).accessibleDescription(), QStringLiteral("はじめの頁"));
    EXPECT_EQ(open.tile(2).accessibleName(), QStringLiteral("しおり 2：空き"));
    EXPECT_EQ(open.tile(BookmarkShelf::kQuickSlot).accessibleName(),
              QStringLiteral("クイックしおり：空き"));
    for (GraphicButton* button : {&open.keepButton(), &open.openButton(), &open.closeButton()})
        EXPECT_FALSE(button->accessibleDescription().isEmpty()) << button->text().toStdString();
}

// Closed while the bookmark chosen is still being checked, the window takes
// the choice with it: the page on screen and the game state stay.
TEST_F(BookmarksWindowTest, ClosingItWhileABookmarkIsCheckedGoesNowhere)
{
    ASSERT_NO_FATAL_FAILURE(openOverAPage());
    pressKey(*shown(), Qt::Key_Escape);
    ASSERT_TRUE(readTo(15));
    const WindowView before = windowView(*window, fixture.state());
    pressKey(*window, Qt::Key_S);
    click(shown()->openButton());
    pressKey(*shown(), Qt::Key_Return);
    EXPECT_TRUE(bookmarks().isBusy());
    pressKey(*shown(), Qt::Key_Escape);
    EXPECT_FALSE(bookmarks().isBusy());
    fixture.host().runFor(1000);
    EXPECT_EQ(line(), 15);
    expectSameWindow(windowView(*window, fixture.state()), before);
}
