#include "state/chara_name.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

const QString kGrin = QStringLiteral("😀"); // one character, a surrogate pair

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct ShortenCase
{
    const char* name;
    QString stored;
    QString kept;
};

class ShortenedName : public testing::TestWithParam<ShortenCase>
{
};

struct TypedCase
{
    const char* name;
    QString text; // after the edit, as the box would hold it
    int cursor;   // after the edit
    QString fitted;
    int fittedCursor;
};

class FittedName : public testing::TestWithParam<TypedCase>
{
};

template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

} // namespace

TEST_P(ShortenedName, KeepsTheFirstCharactersWhole)
{
    EXPECT_EQ(shortenedName(GetParam().stored), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShortenedName,
    testing::Values(
        ShortenCase{"Short", QStringLiteral("レヴィアタン"), QStringLiteral("レヴィアタン")},
        ShortenCase{"Empty", QString(), QString()},
        ShortenCase{"AtTheLimit", repeated("a", 16), repeated("a", 16)},
        ShortenCase{"OneTooMany", repeated("a", 17), repeated("a", 16)},
        ShortenCase{"HundredThousand", repeated("名", 100000), repeated("名", 16)},
        // Sixteen pairs are 32 UTF-16 units and all kept.
        ShortenCase{"Pairs", repeated(kGrin, 20), repeated(kGrin, 16)},
        // The sixteenth character is a pair: kept whole, not cut in half.
        ShortenCase{"PairAtTheEnd", repeated("a", 15) + kGrin + "b", repeated("a", 15) + kGrin},
        // Half of a pair left in a hand-edited store counts as a character.
        ShortenCase{"LoneHalf", repeated("a", 15) + QChar(0xD83D) + "bc",
                    repeated("a", 15) + QChar(0xD83D)}),
    caseName<ShortenCase>);

TEST_P(FittedName, DropsWhatIsTooMuchBeforeTheCursor)
{
    QString text = GetParam().text;
    int cursor = GetParam().cursor;
    fitTypedName(text, cursor);
    EXPECT_EQ(text, GetParam().fitted);
    EXPECT_EQ(cursor, GetParam().fittedCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, FittedName,
    testing::Values(TypedCase{"FitsAlready", QStringLiteral("太郎"), 2, QStringLiteral("太郎"), 2},
                    // The seventeenth character typed at the end is refused.
                    TypedCase{"TypedAtTheEnd", repeated("a", 16) + "b", 17, repeated("a", 16), 16},
                    // Typed in the middle: that one goes, the rest stays.
                    TypedCase{"TypedInTheMiddle", repeated("a", 8) + "X" + repeated("b", 8), 9,
                              repeated("a", 8) + repeated("b", 8), 8},
                    // A paste keeps its start, as much as fits.
                    TypedCase{"Pasted", "ab" + repeated("x", 30) + "cd", 32,
                              "ab" + repeated("x", 12) + "cd", 14},
                    TypedCase{"PastedPairs", "a" + repeated(kGrin, 20), 41,
                              "a" + repeated(kGrin, 15), 31},
                    // A pair is dropped whole.
                    TypedCase{"PairTyped", repeated("a", 16) + kGrin, 18, repeated("a", 16), 16},
                    // More pasted at the start than the cursor can take back: the end goes too.
                    TypedCase{"CursorAtTheStart", repeated("x", 20), 0, repeated("x", 16), 0}),
    caseName<TypedCase>);
