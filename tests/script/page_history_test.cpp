// The pages a game window can go back to: how far back, which page back one
// page brings, finding a page of the backlog, going back to one, a chapter
// whose file changed, and the chapters read past.

#include "script/page_history.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

PageSnapshot pageAt(qint16 chapter, int line, qint64 serial)
{
    PageSnapshot page;
    page.state.CurrentChapter = chapter;
    page.at = {line * 10, line};
    page.logSerial = serial;
    return page;
}

// Chapter 1's pages on lines 1 to 3, then chapter 2's on 1 and 2; the log
// holds a passing page between each two.
PageHistory fivePages()
{
    PageHistory history;
    qint64 serial = 0;
    for (const auto& [chapter, line] :
         {std::pair<qint16, int>{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}}) {
        history.add(pageAt(chapter, line, serial));
        serial += 2;
    }
    return history;
}

} // namespace

TEST(PageHistoryTest, KeepsTheLastPagesUpToItsCapacity)
{
    PageHistory history;
    for (qsizetype page = 0; page <= PageHistory::kCapacity; ++page)
        history.add(pageAt(1, static_cast<int>(page + 1), page));
    ASSERT_EQ(history.size(), PageHistory::kCapacity);
    EXPECT_EQ(history.at(0).line(), 2);
    EXPECT_GE(PageHistory::kCapacity, PageLog::kCapacity) << "as far back as the backlog";
}

// Back one page is the page before the one that waits on screen, or the
// one that stood last while none waits.
TEST(PageHistoryTest, ThePageBeforeIsBeforeThePageOnScreen)
{
    const PageHistory history = fivePages();
    EXPECT_EQ(history.pageBefore(true), 3);
    EXPECT_EQ(history.pageBefore(false), 4);
    EXPECT_EQ(PageHistory().pageBefore(false), -1);
    PageHistory one;
    one.add(pageAt(0, 1, 0));
    EXPECT_EQ(one.pageBefore(true), -1);
}

TEST(PageHistoryTest, FindsThePagesOfTheBacklogAndGoesBackToOne)
{
    PageHistory history = fivePages();
    EXPECT_EQ(history.indexOfLogSerial(4), 2);
    EXPECT_EQ(history.indexOfLogSerial(3), -1) << "a passing page";
    EXPECT_EQ(history.indexOfLogSerial(100), -1);
    const PageSnapshot back = history.takeFrom(1);
    EXPECT_EQ(back.line(), 2);
    EXPECT_EQ(history.size(), 1) << "reading brings the page and those after it again";
    EXPECT_EQ(history.indexOfLogSerial(2), -1);
}

// A chapter whose file changed since keeps only the page on screen.
TEST(PageHistoryTest, AChangedChapterKeepsOnlyThePageOnScreen)
{
    PageHistory history = fivePages();
    history.forgetChapter(2);
    ASSERT_EQ(history.size(), 4);
    EXPECT_EQ(history.at(3).chapter(), 2);
    EXPECT_EQ(history.at(3).line(), 2);
    history.forgetChapter(1);
    ASSERT_EQ(history.size(), 1);
}

TEST(PageHistoryTest, ChaptersReadPast)
{
    PageHistory history;
    EXPECT_FALSE(history.hasEnded(0));
    history.chapterEnded(0);
    history.chapterEnded(3);
    history.chapterEnded(-1);
    history.chapterEnded(99);
    EXPECT_TRUE(history.hasEnded(0));
    EXPECT_TRUE(history.hasEnded(3));
    EXPECT_FALSE(history.hasEnded(1));
    EXPECT_FALSE(history.hasEnded(-1));
    EXPECT_FALSE(history.hasEnded(99));
}
