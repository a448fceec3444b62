// The pages read of each chapter: which lines they are, the marks that tie
// them to the chapter's lines, and what a chapter that changed keeps.

#include "state/read_pages.h"
#include "state/reading_file.h"
#include "support/case_name.h"
#include "support/reading_bytes.h"

#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

TEST(ReadPagesTest, KeepsEachChaptersLinesApartAndIgnoresWhatItCannotHold)
{
    ReadPages pages;
    EXPECT_TRUE(pages.mark(0, 1, digestAt(1)));
    EXPECT_FALSE(pages.mark(0, 1, digestAt(1))) << "read already";
    EXPECT_TRUE(pages.mark(0, 64, digestAt(64)));
    EXPECT_TRUE(pages.mark(0, 65, digestAt(65)));
    EXPECT_TRUE(pages.mark(5, ReadPages::kMaxLine, digestAt(ReadPages::kMaxLine)));
    for (const auto& [chapter, line] :
         {std::pair<qint16, int>{0, 0}, {0, -3}, {-1, 5}, {6, 5}, {2, ReadPages::kMaxLine + 1}})
        EXPECT_FALSE(pages.mark(chapter, line, digestAt(line))) << chapter << ":" << line;
    EXPECT_TRUE(pages.contains(0, 1));
    EXPECT_TRUE(pages.contains(0, 64));
    EXPECT_TRUE(pages.contains(0, 65));
    EXPECT_FALSE(pages.contains(0, 2));
    EXPECT_FALSE(pages.contains(1, 1)) << "another chapter";
    EXPECT_FALSE(pages.contains(0, 66));
    EXPECT_TRUE(pages.contains(5, ReadPages::kMaxLine));
    EXPECT_FALSE(pages.contains(2, ReadPages::kMaxLine + 1));
}

// A chapter of 100,000 lines, every one of them a page read, costs at most
// 16 KB, and its file no more.
TEST(ReadPagesTest, AHundredThousandLineChapterCostsAtMost16KB)
{
    ReadPages pages;
    for (int line = 1; line <= 100'000; ++line)
        pages.mark(3, line, digestAt(line));
    EXPECT_LE(pages.memoryBytes(), 16 * 1024);
    EXPECT_LE(encodeReadingFile({std::nullopt, pages}).size(), 16 * 1024);
}

// Each stretch of lines keeps one mark, at its last page read; a page before
// the last mark is vouched for by it already.
TEST(ReadPagesTest, MarksTheLastPageReadOfEachStretch)
{
    ReadPages pages;
    for (const int line : {1, 3, 5, 600, 700, 2, 1100})
        pages.mark(1, line, digestAt(line));
    EXPECT_EQ(pages.marks(1), (ReadPages::Marks{markAt(5), markAt(700), markAt(1100)}));
    EXPECT_TRUE(pages.contains(1, 2));
    EXPECT_FALSE(pages.mark(1, 7, QByteArray(4, 'x'))) << "a digest too short ties nothing";
    EXPECT_FALSE(pages.contains(1, 7));
    EXPECT_TRUE(pages.marks(0).empty());
}

// What a changed file still vouches for stays: the pages up to the last mark
// that matches; the rest of the chapter, and nothing of another, goes.
TEST(ReadPagesTest, KeepsThePagesUpToTheLastMarkThatStillMatches)
{
    ReadPages pages;
    for (const int line : {1, 5, 64, 65, 600, 700, 1100})
        pages.mark(1, line, digestAt(line));
    pages.mark(2, 9, digestAt(9));
    const ReadPages before = pages;
    EXPECT_FALSE(pages.keepMarked(1, 3)) << "all three match";
    EXPECT_EQ(pages, before);

    EXPECT_TRUE(pages.keepMarked(1, 1));
    for (const int line : {1, 5, 64, 65})
        EXPECT_TRUE(pages.contains(1, line)) << line;
    for (const int line : {600, 700, 1100})
        EXPECT_FALSE(pages.contains(1, line)) << line;
    EXPECT_EQ(pages.marks(1), ReadPages::Marks{markAt(65)});
    EXPECT_EQ(pages.words(1).size(), 2u) << "no words past the last page kept";

    EXPECT_TRUE(pages.keepMarked(1, 0));
    EXPECT_TRUE(pages.words(1).empty());
    EXPECT_TRUE(pages.marks(1).empty());
    EXPECT_TRUE(pages.contains(2, 9));
}

namespace {

struct ChapterCase
{
    const char* name;
    std::vector<int> pages; // the lines of the pages read
    std::vector<int> marks; // the lines of the marks
    bool holds;
};

class SetChapter : public ::testing::TestWithParam<ChapterCase>
{
};

} // namespace

// A chapter read back from a file is taken only when it holds together.
TEST_P(SetChapter, TakesOnlyAChapterThatHoldsTogether)
{
    ReadPages source;
    for (const int line : GetParam().pages)
        source.mark(0, line, digestAt(line));
    ReadPages::Marks marks;
    for (const int line : GetParam().marks)
        marks.push_back(markAt(line));
    ReadPages pages;
    EXPECT_EQ(pages.setChapter(4, source.words(0), marks), GetParam().holds);
    EXPECT_EQ(pages.contains(4, GetParam().pages.empty() ? 1 : GetParam().pages.back()),
              GetParam().holds && !GetParam().pages.empty());
    EXPECT_FALSE(pages.setChapter(6, source.words(0), marks)) << "no such chapter";
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, SetChapter,
    ::testing::Values(ChapterCase{"MarkedToItsLastPage", {3, 9, 600}, {9, 600}, true},
                      ChapterCase{"MarkedPastItsLastPage", {3, 9}, {40}, true},
                      ChapterCase{"Empty", {}, {}, true},
                      ChapterCase{"PagesPastTheLastMark", {3, 9, 600}, {9}, false},
                      ChapterCase{"PagesWithoutMarks", {3}, {}, false},
                      ChapterCase{"MarksWithoutPages", {}, {3}, false},
                      ChapterCase{"TwoMarksInOneStretch", {3, 9}, {3, 9}, false},
                      ChapterCase{"MarksOutOfOrder", {3, 600}, {600, 3}, false},
                      ChapterCase{"AMarkOnLineZero", {3}, {0, 600}, false},
                      ChapterCase{"AMarkPastTheLastLine", {3}, {ReadPages::kMaxLine + 1}, false}),
    CaseName());
