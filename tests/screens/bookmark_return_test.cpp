// Going to a bookmark from the title screen: S there opens the bookmarks'
// window to go to a page (the title's buttons as they were), and the one
// chosen opens the game window at its page as it was read, after a kill;
// one whose chapter has changed is refused there, before any window opens.

#include "bookmark_fixture.h"
#include "screens/widgets/picture_button.h"
#include "screens/windows/title_screen.h"

using namespace lumieno;
using namespace lumieno::testing;

namespace {

class FromTheTitle : public BookmarkTest
{
protected:
    FromTheTitle()
    {
        // The title opens the game window the test then drives.
        context.openGameWindow = [this] { open(); };
    }

    // The first run reads chapter 1 to the page and keeps it in slot 3;
    // the program is then killed (the windows go, nothing else is done).
    void keepThenKill(int pageLine)
    {
        fixture.store(kKeyChapter, QStringLiteral("1"));
        openChosen(1);
        ASSERT_TRUE(readTo(pageLine));
        read = windowView(*window, fixture.state());
        pressKey(*window, Qt::Key_S);
        ASSERT_TRUE(shown());
        shown()->tile(3).setFocus();
        pressKey(*shown(), Qt::Key_Return);
        ASSERT_TRUE(settleBookmarks());
        window.reset();
        newRun();
        newShelf();
        title = std::make_unique<TitleScreen>(context);
        title->setQuitHandler([](int) {});
        title->load();
        title->show();
    }
    BookmarksWindow* titleWindow() { return title->bookmarksWindow(); }

    std::unique_ptr<TitleScreen> title;
    WindowView read;
};

} // namespace

TEST_F(FromTheTitle, TheChosenBookmarkOpensTheGameWindowAtItsPage)
{
    ASSERT_NO_FATAL_FAILURE(keepThenKill(16));
    ResetGameState(fixture.state());
    pressKey(*title, Qt::Key_S);
    BookmarksWindow* open = titleWindow();
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->keepButton().isHidden());
    EXPECT_FALSE(title->pic_load(0).isHidden()) << "the title's buttons as they were";
    EXPECT_EQ(open->focusWidget(), &open->tile(3));
    pressKey(*open, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return window != nullptr; }, 10'000));
    EXPECT_FALSE(titleWindow());
    ASSERT_TRUE(runUntilArrived());
    EXPECT_EQ(line(), 16);
    expectSameWindow(windowView(*window, fixture.state()), read);
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("1"));
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
}

TEST_F(FromTheTitle, AChangedChapterIsRefusedBeforeAnyWindowOpens)
{
    ASSERT_NO_FATAL_FAILURE(keepThenKill(9));
    QStringList changed = chapterOne();
    changed[2] = QStringLiteral("5 2");
    fixture.writeScenario(1, changed);
    const GameState before = fixture.state();
    pressKey(*title, Qt::Key_S);
    ASSERT_TRUE(titleWindow());
    pressKey(*titleWindow(), Qt::Key_Return);
    fixture.host().runFor(1000);
    EXPECT_EQ(fixture.host().messageBoxes(), QStringList{BookmarkReturn::kChangedText});
    EXPECT_FALSE(window) << "no game window";
    EXPECT_TRUE(titleWindow()) << "the window stays, to choose another";
    EXPECT_EQ(fixture.state(), before) << "nothing of it applied";
    EXPECT_EQ(onDisk(3)->place.line, 9) << "the bookmark stays";
}
