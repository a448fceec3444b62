// Whether a scenario file still holds the lines it held: the marks that
// still match, from the first, as a file is changed after them, before them,
// cut short or gone; what is said of the last mark that matched; and a check
// let go before it is done.

#include "platform/text/text_line_reader.h"
#include "script/line_digest.h"
#include "script/lines_check.h"
#include "script/scenario_path.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// A chapter of 1,200 lines: a page that waits on every fifth line, one that
// goes on by itself on every seventh, other lines between.
QStringList chapterLines()
{
    QStringList lines;
    for (int line = 1; line <= 1200; ++line) {
        if (line % 5 == 0)
            lines << QStringLiteral("8 1 ,頁%1").arg(line);
        else if (line % 7 == 0)
            lines << QStringLiteral("9 1 ,流れる頁%1").arg(line);
        else
            lines << QStringLiteral("; %1").arg(line);
    }
    return lines;
}

// The marks of the lines as the file holds them now, the digests cut to
// `bytes`.
std::vector<LinesCheck::Mark> marksOf(const QString& path, const std::vector<int>& lines,
                                      qsizetype bytes)
{
    std::vector<LinesCheck::Mark> marks;
    TextLineReader reader;
    EXPECT_TRUE(reader.open(path).ok());
    LineDigest digest;
    for (const int line : lines) {
        while (reader.lineNumber() < line && !reader.atEnd())
            digest.addLine(reader.readLine());
        marks.push_back({line, digest.digest().first(bytes)});
    }
    return marks;
}

struct CheckCase
{
    const char* name;
    std::function<void(QStringList&)> change; // done to the file after the marks were taken
    int matched;
    bool waits; // of the last mark matched
    int pages;  // up to it
};

class LinesCheckTest : public ::testing::TestWithParam<CheckCase>
{
protected:
    QString path() const { return scenarioPath(fixture.folder(), 2); }
    // Runs the check to its end.
    LinesCheck::Outcome check(std::vector<LinesCheck::Mark> marks)
    {
        std::optional<LinesCheck::Outcome> told;
        const LinesCheck checking(fixture.host(), path(), std::move(marks),
                                  [&](const LinesCheck::Outcome& outcome) { told = outcome; });
        EXPECT_FALSE(told) << "told on a later turn, not at once";
        EXPECT_TRUE(fixture.host().runUntil([&] { return told.has_value(); }));
        return told.value_or(LinesCheck::Outcome{-1, false, -1});
    }

    GameFixture fixture;
};

} // namespace

// Marks on lines 5 (the first page, one that waits), 600 (a page that waits,
// the 188th), 1099 (a page that goes on by itself, the 345th) and 1100 (a
// page that waits, the 346th).
TEST_P(LinesCheckTest, MatchesTheMarksUpToTheFirstChange)
{
    QStringList lines = chapterLines();
    fixture.writeScenario(2, lines);
    for (const qsizetype bytes : {8, 32}) {
        const std::vector<LinesCheck::Mark> marks = marksOf(path(), {5, 600, 1099, 1100}, bytes);
        QStringList changed = lines;
        GetParam().change(changed);
        fixture.writeScenario(2, changed);
        const LinesCheck::Outcome outcome = check(marks);
        EXPECT_EQ(outcome.matched, GetParam().matched) << bytes << " bytes";
        EXPECT_EQ(outcome.waits, GetParam().waits) << bytes << " bytes";
        EXPECT_EQ(outcome.pages, GetParam().pages) << bytes << " bytes";
        fixture.writeScenario(2, lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LinesCheckTest,
    ::testing::Values(
        CheckCase{"None", [](QStringList&) {}, 4, true, 346},
        CheckCase{"AfterTheLast", [](QStringList& lines) { lines[1150] = QStringLiteral("C"); }, 4,
                  true, 346},
        CheckCase{"OnTheLast", [](QStringList& lines) { lines[1099] = QStringLiteral("8 1 ,別"); },
                  3, false, 345},
        CheckCase{"BetweenTheFirstTwo",
                  [](QStringList& lines) { lines[299] = QStringLiteral("; 直した"); }, 1, true, 1},
        CheckCase{"ALineInsertedAtTheStart",
                  [](QStringList& lines) { lines.prepend(QStringLiteral("; 足した")); }, 0, false,
                  0},
        CheckCase{"ALineRemovedBeforeTheThird", [](QStringList& lines) { lines.removeAt(1050); }, 2,
                  true, 188},
        CheckCase{"CutBeforeTheThird", [](QStringList& lines) { lines = lines.mid(0, 1000); }, 2,
                  true, 188},
        CheckCase{"Gone", [](QStringList& lines) { lines.clear(); }, 0, false, 0}),
    CaseName());

// A file that cannot be read matches nothing.
TEST(LinesCheck, AFileThatCannotBeReadMatchesNothing)
{
    GameFixture fixture;
    std::optional<LinesCheck::Outcome> told;
    const LinesCheck checking(fixture.host(), scenarioPath(fixture.folder(), 4),
                              {{1, QByteArray(32, 'x')}},
                              [&](const LinesCheck::Outcome& outcome) { told = outcome; });
    ASSERT_TRUE(fixture.host().runUntil([&] { return told.has_value(); }));
    EXPECT_EQ(told->matched, 0);
}

// A check let go before its end tells no one.
TEST(LinesCheck, ACheckLetGoTellsNoOne)
{
    GameFixture fixture;
    fixture.writeScenario(1, chapterLines());
    const QString path = scenarioPath(fixture.folder(), 1);
    int told = 0;
    auto checking = std::make_unique<LinesCheck>(fixture.host(), path, marksOf(path, {1100}, 8),
                                                 [&](const LinesCheck::Outcome&) { ++told; });
    checking.reset();
    fixture.host().runFor(1000);
    EXPECT_EQ(told, 0);
}
