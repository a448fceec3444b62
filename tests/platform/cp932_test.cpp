/*
 * Checks how decodeCp932, encodeCp932 and decodeUtf8 turn bytes into text and back, above all
 * where the input is broken. Two parameterized suites share DecodeCase: a row gives bytes, and the
 * test body compares the decoded text and the error count with it. Bad input becomes U+FFFD and
 * decoding goes on behind it, so the rows also fix how many bytes one error swallows. The other
 * tests sweep the two-byte codes through decoder and encoder.
 */
#include "platform/text/cp932.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    QString text;
    // Equals the number of U+FFFD in text in every row of both tables.
    int invalid;
};

// GoogleTest finds this by argument-dependent lookup, so a failed row shows its name and not a
// dump of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes UTF-16 units, not characters: one above U+FFFF is given as its surrogate pair, as 0xD83D,
// 0xDE00 in the UTF-8 table.
QString u(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t c : units)
        s.append(QChar(c));
    return s;
}

// The explicit size keeps a zero byte: a plain literal converts only up to its first NUL, so the
// Nul row would test an empty array.
const QByteArray kBytes(const char* data, int size)
{
    return QByteArray(data, size);
}

} // namespace

class Cp932Decode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Cp932Decode, GivesTheTextAndCountsInvalidBytes)
{
    const DecodeCase& c = GetParam();
    // Starts at a value no row expects, so a decoder that leaves the count unset fails even where
    // 0 is right.
    int invalid = -1;
    EXPECT_EQ(decodeCp932(c.bytes, &invalid), c.text);
    EXPECT_EQ(invalid, c.invalid);
}

// A byte that cannot be a trail is not swallowed: 0x82 before a comma gives U+FFFD and the comma
// stays. A trail in range goes with its lead even if the pair is undefined, so 0x85 0x40 is one
// error. Some literals are split because a hex escape takes in every hex digit after it, and the
// "b" or "A" would become part of the byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp932Decode,
    testing::Values(DecodeCase{"WaveDash", "\x81\x60", u({0xFF5E}), 0},
                    DecodeCase{"CircledOne", "\x87\x40", u({0x2460}), 0},
                    DecodeCase{"Minus", "\x81\x7C", u({0xFF0D}), 0},
                    DecodeCase{"HalfWidthA", "\xB1", u({0xFF71}), 0},
                    DecodeCase{"HalfWidthRange", "\xA1\xDF", u({0xFF61, 0xFF9F}), 0},
                    DecodeCase{"AsciiKeepsBackslashAndTilde", "a\\~z", QStringLiteral("a\\~z"), 0},
                    DecodeCase{"Nul", kBytes("\0", 1), u({0x0000}), 0},
                    DecodeCase{"Hiragana", "\x82\xA0", QStringLiteral("あ"), 0},
                    DecodeCase{"Kanji", "\x93\xFA\x96\x7B", QStringLiteral("日本"), 0},
                    DecodeCase{"NecRow13", "\x87\x82", u({0x2116}), 0},
                    DecodeCase{"IbmExtension", "\xFA\x40", u({0x2170}), 0},
                    DecodeCase{"NecSelectedIbm", "\xED\x40", u({0x7E8A}), 0},
                    DecodeCase{"UserDefinedArea", "\xF0\x40", u({0xE000}), 0},
                    DecodeCase{"Byte80", "\x80", u({0xFFFD}), 1},
                    DecodeCase{"ByteA0",
                               "a\xA0"
                               "b",
                               u({'a', 0xFFFD, 'b'}), 1},
                    DecodeCase{"BytesFDtoFF", "\xFD\xFE\xFF", u({0xFFFD, 0xFFFD, 0xFFFD}), 3},
                    DecodeCase{"LeadCutOffAtEnd", "ab\x82", u({'a', 'b', 0xFFFD}), 1},
                    DecodeCase{"LoneLead", "\x81", u({0xFFFD}), 1},
                    DecodeCase{"LeadThenComma", "\x82,x", u({0xFFFD, ',', 'x'}), 1},
                    DecodeCase{"LeadThenDel", "\x82\x7F", u({0xFFFD, 0x7F}), 1},
                    DecodeCase{"LeadThenInvalidByte", "\x82\xFD", u({0xFFFD, 0xFFFD}), 2},
                    DecodeCase{"UndefinedPairIsOne",
                               "\x85\x40"
                               "A",
                               u({0xFFFD, 'A'}), 1},
                    DecodeCase{"UndefinedRowEB", "\xEB\x9F", u({0xFFFD}), 1},
                    DecodeCase{"Empty", "", QString(), 0}),
    CaseName());

TEST(Cp932, InvalidCountIsOptional)
{
    EXPECT_EQ(decodeCp932("\x80"), u({0xFFFD}));
}

// Every defined pair must encode to a code that decodes back to the same
// character (duplicated characters may come back as the other code).
TEST(Cp932, EveryDefinedPairRoundTripsThroughTheEncoder)
{
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        // The range takes in 0x7F, which is no trail; such a pair is reported as invalid and drops
        // out below.
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            int invalid = 0;
            const QString text = decodeCp932(QByteArrayView(pair, 2), &invalid);
            if (invalid != 0 || text.size() != 1)
                continue;
            ++defined;
            const QByteArray encoded = encodeCp932(text);
            ASSERT_EQ(decodeCp932(encoded), text) << std::hex << lead << " " << trail;
        }
    }
    // Shift-JIS with the NEC and IBM extensions and the user-defined area.
    EXPECT_EQ(defined, 9604);
}

TEST(Cp932, EncodesScenarioTextAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(encodeCp932(QStringLiteral("8,＠～①ｱ日本\\")),
              QByteArray("8,\x81\x97\x81\x60\x87\x40\xB1\x93\xFA\x96\x7B\\"));
    EXPECT_EQ(encodeCp932(QStringLiteral("é")), QByteArray("?"));
    EXPECT_EQ(encodeCp932(QString()), QByteArray());
}

class Utf8Decode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Utf8Decode, GivesTheTextAndCountsInvalidSequences)
{
    const DecodeCase& c = GetParam();
    int invalid = -1;
    EXPECT_EQ(decodeUtf8(c.bytes, &invalid), c.text);
    EXPECT_EQ(invalid, c.invalid);
}

// A sequence that is well formed as far as it goes counts once when cut short: 0xE6 0x97 is one
// error. Where the second byte is already ruled out, each byte counts for itself: 0xED 0xA0 0x80
// is three.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    testing::Values(DecodeCase{"Valid", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80",
                               u({'a', 0xE9, 0x65E5, 0xD83D, 0xDE00}), 0},
                    DecodeCase{"Overlong", "\xC0\xAF", u({0xFFFD, 0xFFFD}), 2},
                    DecodeCase{"CutAtEnd", "a\xE6\x97", u({'a', 0xFFFD}), 1},
                    DecodeCase{"CutBeforeAscii",
                               "\xE6\x97"
                               "A",
                               u({0xFFFD, 'A'}), 1},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", u({0xFFFD, 0xFFFD, 0xFFFD}), 3},
                    DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80",
                               u({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}), 4},
                    DecodeCase{"StrayContinuation", "\x80x", u({0xFFFD, 'x'}), 1},
                    DecodeCase{"ByteFF", "\xFF", u({0xFFFD}), 1}),
    CaseName());
