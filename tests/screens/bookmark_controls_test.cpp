// The reader's bookmarks in the game window, on simulated time: a page kept
// in the bookmarks' window and the quick bookmark, each gone back to with the
// very pixels and game state of reading there; a chapter changed since, a
// damaged file and a progress reached further, each kept as it should be.

#include "bookmark_fixture.h"

using namespace lumieno;
using namespace lumieno::testing;

namespace {

const QString kTitle = QStringLiteral("ルミエノ");

} // namespace

// S at a page opens the window on the first free slot; Enter keeps the page
// there, with its chapter and page, the time, its first line and its
// picture. Read on, S again, and the other way of the window goes back to
// it: the scene, the sprites, the title, the message panel and the game
// state as reading left them there, and the kept place follows.
TEST_F(BookmarkTest, APageKeptInTheWindowIsGoneBackToAsItWasRead)
{
    fixture.store(kKeyChapter, QStringLiteral("1"));
    openChosen(1);
    ASSERT_TRUE(readTo(9));
    const WindowView read = windowView(*window, fixture.state());
    const QImage picture = bookmarkPicture(window->viewFrame().content());
    const qint64 keptAt = context.clock();

    pressKey(*window, Qt::Key_S);
    BookmarksWindow* open = shown();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->way(), BookmarksWindow::Way::Keep);
    EXPECT_EQ(window->runner().pageState(), ChapterRunner::PageState::Held);
    EXPECT_EQ(open->focusWidget(), &open->tile(1));
    pressKey(*open, Qt::Key_Return);
    ASSERT_TRUE(settleBookmarks());
    const std::optional<Bookmark> kept = onDisk(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->place, *window->runner().placeOfPage());
    EXPECT_EQ(kept->page, 2);
    EXPECT_EQ(kept->keptAt, keptAt);
    EXPECT_EQ(kept->excerpt, QStringLiteral("ユウ　「ユウです」"));
    EXPECT_EQ(bookmarkPictureFrom(BookmarkShelf(shelfFolder()).pictureOf(1)), picture);
    EXPECT_EQ(picture.size(), kBookmarkPictureSize);
    EXPECT_EQ(open->tile(1).placeText(), QStringLiteral("第1章の2ページ目"));
    EXPECT_EQ(open->tile(1).accessibleName(),
              QStringLiteral("しおり 1：第1章の2ページ目、") + BookmarkTile::timeTextOf(keptAt));
    EXPECT_TRUE(open->tile(1).picture() == picture);
    pressKey(*open, Qt::Key_Escape);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(window->runner().isWaitingForPlayer()) << "the page is let go";

    ASSERT_TRUE(readTo(16));
    pressKey(*window, Qt::Key_S);
    ASSERT_TRUE(shown());
    click(shown()->openButton());
    EXPECT_EQ(shown()->way(), BookmarksWindow::Way::Open);
    EXPECT_EQ(shown()->focusWidget(), &shown()->tile(1)) << "the newest bookmark";
    pressKey(*shown(), Qt::Key_Return);
    ASSERT_TRUE(runUntilArrived());
    EXPECT_FALSE(shown());
    EXPECT_EQ(line(), 9);
    expectSameWindow(windowView(*window, fixture.state()), read);
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->line, 9);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
}

// Going back and the bookmarks keep out of each other's way: F5 keeps the
// page gone back to, as it stands on the screen; F9 from further on brings
// it back as it stood; and going back works from there as from any page.
TEST_F(BookmarkTest, APageGoneBackToIsTheOneKeptAndReturnedTo)
{
    openChosen(1);
    ASSERT_TRUE(readTo(15));
    const WindowView read = windowView(*window, fixture.state());
    ASSERT_TRUE(readTo(18));
    for (int page = 18; page > 15; --page) {
        pressKey(*window, Qt::Key_Backspace);
        settle();
        ASSERT_TRUE(waiting());
    }
    ASSERT_EQ(line(), 15);
    expectSameWindow(windowView(*window, fixture.state()), read);

    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    const std::optional<Bookmark> kept = onDisk(BookmarkShelf::kQuickSlot);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->place, *window->runner().placeOfPage());
    EXPECT_EQ(kept->place.line, 15);
    EXPECT_EQ(kept->page, 4);

    ASSERT_TRUE(readTo(20));
    pressKey(*window, Qt::Key_F9);
    ASSERT_TRUE(runUntilArrived());
    EXPECT_EQ(line(), 15);
    expectSameWindow(windowView(*window, fixture.state()), read);

    ASSERT_TRUE(readTo(16));
    pressKey(*window, Qt::Key_Backspace);
    settle();
    ASSERT_TRUE(waiting());
    EXPECT_EQ(line(), 15);
    expectSameWindow(windowView(*window, fixture.state()), read);
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->line, 15);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
}

// F5 keeps the page in the quick bookmark without a window, F9 goes back to
// it from wherever reading has gone, past a timed wait, a passing page and
// another background; a notice over the scene says each, for a while.
TEST_F(BookmarkTest, TheQuickBookmarkIsKeptAndGoneBackTo)
{
    openChosen(1);
    ASSERT_TRUE(readTo(9));
    const WindowView read = windowView(*window, fixture.state());
    pressKey(*window, Qt::Key_F5);
    EXPECT_EQ(fixture.host().topModal(), nullptr) << "no window";
    ASSERT_TRUE(settleBookmarks());
    EXPECT_EQ(bookmarks().notice(), BookmarkControls::kQuickKeptText);
    ASSERT_TRUE(onDisk(BookmarkShelf::kQuickSlot));
    EXPECT_EQ(onDisk(BookmarkShelf::kQuickSlot)->place.line, 9);
    fixture.host().runFor(BookmarkControls::kNoticeMs);
    EXPECT_TRUE(bookmarks().notice().isEmpty());

    ASSERT_TRUE(readTo(18));
    pressKey(*window, Qt::Key_F9);
    ASSERT_TRUE(runUntilArrived());
    EXPECT_EQ(line(), 9);
    expectSameWindow(windowView(*window, fixture.state()), read);

    // Read on from there, the pages come as they came the first time.
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 15);
    EXPECT_EQ(window->runner().scene().main().image().pixel(300, 200), kBack2);
}

TEST_F(BookmarkTest, NoQuickBookmarkIsSaidSo)
{
    openChosen(1);
    ASSERT_TRUE(readTo(4));
    pressKey(*window, Qt::Key_F9);
    EXPECT_EQ(bookmarks().notice(), BookmarkControls::kNoQuickText);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 4);
}

namespace {
struct ChangeCase
{
    const char* name;
    std::function<QStringList(QStringList)> change;
};
class ChangedChapter : public BookmarkTest, public ::testing::WithParamInterface<ChangeCase>
{
};
} // namespace

// A bookmark whose chapter has changed before its page is refused with a
// short message: the page on screen and the game state stay as they were,
// and the bookmark stays on the shelf for when the file is put back.
TEST_P(ChangedChapter, RefusesTheBookmarkAndKeepsIt)
{
    openChosen(1);
    ASSERT_TRUE(readTo(16));
    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    const std::optional<Bookmark> kept = onDisk(BookmarkShelf::kQuickSlot);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(readTo(18));
    fixture.writeScenario(1, GetParam().change(chapterOne()));
    const WindowView before = windowView(*window, fixture.state());

    pressKey(*window, Qt::Key_F9);
    ASSERT_TRUE(settleBookmarks());
    settle();
    EXPECT_EQ(fixture.host().messageBoxes(), QStringList{BookmarkReturn::kChangedText});
    EXPECT_EQ(line(), 18);
    expectSameWindow(windowView(*window, fixture.state()), before);
    EXPECT_EQ(onDisk(BookmarkShelf::kQuickSlot), kept);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedChapter,
                         ::testing::Values(ChangeCase{"ALineChangedBefore",
                                                      [](QStringList lines) {
                                                          lines[1] = QStringLiteral("3 2");
                                                          return lines;
                                                      }},
                                           ChangeCase{"ALineAddedBefore",
                                                      [](QStringList lines) {
                                                          lines.insert(4, QStringLiteral("3 1"));
                                                          return lines;
                                                      }},
                                           ChangeCase{
                                               "CutBeforeThePage",
                                               [](QStringList lines) { return lines.mid(0, 12); }}),
                         CaseName());

// A bookmark's file damaged on the disk is set aside, told once with its
// path, and its slot is empty: the quick return has nowhere to go.
TEST_F(BookmarkTest, ADamagedBookmarkIsSetAsideAndTold)
{
    ASSERT_TRUE(QDir().mkpath(shelfFolder()));
    writeAll(shelf->markPath(BookmarkShelf::kQuickSlot), QByteArray(90, '\x7f'));
    openChosen(1);
    ASSERT_TRUE(readTo(9));
    pressKey(*window, Qt::Key_F9);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("クイックしおりが壊れていたため、使いません")))
        << told[0].toStdString();
    EXPECT_TRUE(QFile::exists(shelf->markPath(BookmarkShelf::kQuickSlot) + ".bad"));
    EXPECT_EQ(bookmarks().notice(), BookmarkControls::kNoQuickText);
    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    EXPECT_TRUE(onDisk(BookmarkShelf::kQuickSlot)) << "the slot takes a new one";
    EXPECT_EQ(told.size(), 1);
}

// A page kept in a new game's chapter, gone back to once the progress has
// gone past that chapter, reads as a replay: at the chapter's end the window
// closes and the progress stays where it was.
TEST_F(BookmarkTest, GoingToABookmarkNeverLowersTheProgress)
{
    fixture.store(kKeyChapter, QStringLiteral("1"));
    ResetGameState(fixture.state());
    fixture.state().CurrentChapter = 1;
    open();
    ASSERT_TRUE(readTo(16));
    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    EXPECT_EQ(onDisk(BookmarkShelf::kQuickSlot)->place.replay, 0);
    fixture.store(kKeyChapter, QStringLiteral("3"));

    pressKey(*window, Qt::Key_F9);
    ASSERT_TRUE(runUntilArrived());
    EXPECT_EQ(line(), 16);
    EXPECT_EQ(fixture.state().ReplayMode, 1);
    pressEnterOnPages = true;
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->isUnloaded(); }));
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("3"));
}

// Keeping over a bookmark asks first: いいえ leaves it, はい puts the page
// on screen in its place.
TEST_F(BookmarkTest, KeepingOverABookmarkAsksFirst)
{
    openChosen(1);
    ASSERT_TRUE(readTo(4));
    keepInTheWindow();
    pressKey(*shown(), Qt::Key_Escape);
    ASSERT_TRUE(readTo(15));
    pressKey(*window, Qt::Key_S);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->focusWidget(), &shown()->tile(2)) << "the first free slot";
    for (const bool yes : {false, true}) {
        click(shown()->tile(1));
        QuestionDialog* asked = shown()->question();
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->questionLabel().text(), BookmarksWindow::overwriteQuestion(1));
        EXPECT_EQ(asked->questionLabel().text(),
                  QStringLiteral("しおり 1を、今のページで上書きしますか？"));
        lookAtTheQuestion();
        pressKey(*asked, yes ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(shown()->question());
        ASSERT_TRUE(settleBookmarks());
        EXPECT_EQ(onDisk(1)->place.line, yes ? 15 : 4);
        EXPECT_EQ(shown()->tile(1).placeText(),
                  yes ? QStringLiteral("第1章の4ページ目") : QStringLiteral("第1章の1ページ目"));
    }
    EXPECT_FALSE(onDisk(2));
}

// A full disk, a folder that cannot be written: keeping says so once, with
// the system's reason, and the bookmark kept before stays.
TEST_F(BookmarkTest, AKeepThatCannotBeWrittenIsToldAndLosesNothing)
{
    openChosen(1);
    ASSERT_TRUE(readTo(4));
    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    ASSERT_TRUE(readTo(9));
    // The folder replaced by a file: nothing can be written there now.
    ASSERT_TRUE(QDir(shelfFolder()).removeRecursively());
    writeAll(shelfFolder(), "in the way");
    pressKey(*window, Qt::Key_F5);
    ASSERT_TRUE(settleBookmarks());
    settle();
    ASSERT_EQ(fixture.host().messageBoxes().size(), 1);
    EXPECT_TRUE(
        fixture.host().messageBoxes()[0].startsWith(QStringLiteral("しおりを保存できません（")));
    EXPECT_TRUE(bookmarks().notice().isEmpty()) << "nothing was kept";
    // The quick bookmark in memory is the one kept before.
    pressKey(*window, Qt::Key_F9);
    ASSERT_TRUE(runUntilArrived());
    EXPECT_EQ(line(), 4);
}
