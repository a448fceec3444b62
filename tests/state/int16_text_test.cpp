/*
 * Checks parseInt16, which turns text into a 16-bit number or says why it cannot: the text is no
 * decimal integer, or the number does not fit. A table of texts runs through one test that
 * compares the error, the value and ok().
 */
#include "state/int16_text.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

struct ParseCase
{
    QString text;
    NumberError error;
    // Zero in each case that fails, so the error alone tells a failure from a real 0.
    qint16 value;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class ParseInt16 : public testing::TestWithParam<ParseCase>
{
};

} // namespace

TEST_P(ParseInt16, ReadsDecimalIntegersOnly)
{
    const Int16Result result = parseInt16(GetParam().text);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.value, GetParam().value);
    EXPECT_EQ(result.ok(), GetParam().error == NumberError::None);
}

// Spaces around the number are dropped, the full-width one included, but full-width and Arabic
// digits are refused. 32767 is the last to fit and 32768 is out of range, as is a number of 23
// digits, which must not pass for text that is no number.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseInt16,
    testing::Values(
        ParseCase{"0", NumberError::None, 0}, ParseCase{" 12 ", NumberError::None, 12},
        ParseCase{"\t7\t", NumberError::None, 7},
        ParseCase{QStringLiteral("　3　"), NumberError::None, 3},
        ParseCase{"-32768", NumberError::None, -32768},
        ParseCase{"32767", NumberError::None, 32767}, ParseCase{"+5", NumberError::None, 5},
        ParseCase{"-0", NumberError::None, 0}, ParseCase{"007", NumberError::None, 7},
        ParseCase{"32768", NumberError::OutOfRange, 0},
        ParseCase{"-32769", NumberError::OutOfRange, 0},
        ParseCase{"40000", NumberError::OutOfRange, 0},
        ParseCase{"99999999999999999999999", NumberError::OutOfRange, 0},
        ParseCase{"1.5", NumberError::NotANumber, 0}, ParseCase{"", NumberError::NotANumber, 0},
        ParseCase{"  ", NumberError::NotANumber, 0}, ParseCase{"-", NumberError::NotANumber, 0},
        ParseCase{"--5", NumberError::NotANumber, 0}, ParseCase{"1e3", NumberError::NotANumber, 0},
        ParseCase{"0x10", NumberError::NotANumber, 0}, ParseCase{"1 2", NumberError::NotANumber, 0},
        ParseCase{"abc", NumberError::NotANumber, 0},
        ParseCase{QStringLiteral("１２"), NumberError::NotANumber, 0},
        ParseCase{QStringLiteral("٣"), NumberError::NotANumber, 0}),
    [](const testing::TestParamInfo<ParseCase>& parse) { return textCaseName(parse.param.text); });
