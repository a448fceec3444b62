// Numbers read as a listener expects them: the units and their sound
// changes, the long ones and those that start with 0 digit by digit, and the
// value of numbers in kanji numerals.

#include "platform/speech/number_reading.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace lumieno {
namespace {

struct DigitsCase
{
    const char* name;
    const char* digits;
    const char* reading;
};

class NumberReading : public ::testing::TestWithParam<DigitsCase>
{
};

TEST_P(NumberReading, ReadsTheNumber)
{
    // Both sides are compared as UTF-8 strings, so a failure prints the kana themselves and not
    // QChar codes.
    EXPECT_EQ(numberReading(QString::fromUtf8(GetParam().digits)).toStdString(),
              GetParam().reading);
}

// The units go by groups of four digits from the right. 100000001 is 1, 0000 and 0001: the middle
// group is silent, which leaves イチオク and イチ. A bare 1000 is セン, but before マン it becomes イッセン. The
// row of 14 digits still takes units, the one of 17 is spelled out.
const DigitsCase kDigits[] = {
    {"zero", "0", "ゼロ"},
    {"ten", "10", "ジュー"},
    {"twelve", "12", "ジューニ"},
    {"ninety_nine", "99", "キュージューキュー"},
    {"hundred", "100", "ヒャク"},
    {"three_hundred", "300", "サンビャク"},
    {"six_hundred", "600", "ロッピャク"},
    {"eight_hundred", "800", "ハッピャク"},
    {"thousand", "1000", "セン"},
    {"three_thousand", "3000", "サンゼン"},
    {"eight_thousand", "8000", "ハッセン"},
    {"year", "2024", "ニセンニジューヨン"},
    {"ten_thousand", "10000", "イチマン"},
    {"ten_million", "10000000", "イッセンマン"},
    {"hundred_million_and_one", "100000001", "イチオクイチ"},
    {"one_trillion", "1000000000000", "イッチョー"},
    {"eight_trillion", "8000000000000", "ハッチョー"},
    {"ten_trillion", "10000000000000", "ジュッチョー"},
    {"decimal", "3.14", "サンテンイチヨン"},
    {"leading_zero", "007", "ゼロゼロナナ"},
    {"past_the_units", "12345678901234567",
     "イチニサンヨンゴロクナナハチキューゼロイチニサンヨンゴロクナナ"},
};
INSTANTIATE_TEST_SUITE_P(Digits, NumberReading, ::testing::ValuesIn(kDigits), CaseName());

struct NumeralsCase
{
    const char* name;
    const char* numerals;
    qint64 value; // -1: no number
};

class KanjiNumber : public ::testing::TestWithParam<NumeralsCase>
{
};

TEST_P(KanjiNumber, HasItsValue)
{
    const std::optional<qint64> value = kanjiNumberValue(QString::fromUtf8(GetParam().numerals));
    // A missing value becomes -1, which no row uses as a real number, so one comparison covers
    // both outcomes.
    EXPECT_EQ(value.value_or(-1), GetParam().value);
}

// A unit multiplies what stands before it and the products add up: 三千五百万 is (3 x 1000 + 5 x 100) x
// 10000. 十 alone counts as 10, while 万 needs a number before it. Without units the numerals go by
// place.
const NumeralsCase kNumerals[] = {
    {"three", "三", 3},
    {"ten", "十", 10},
    {"forty", "四十", 40},
    {"hundred_twenty_eight", "百二十八", 128},
    {"thirty_five_million", "三千五百万", 35'000'000},
    {"a_hundred_million_and_ten", "一億十", 100'000'010},
    {"digit_by_digit", "二〇二四", 2024},
    {"units_out_of_order", "十百", -1},
    {"two_digits_beside_units", "二三十", -1},
    {"big_unit_alone", "万", -1},
};
INSTANTIATE_TEST_SUITE_P(Numerals, KanjiNumber, ::testing::ValuesIn(kNumerals), CaseName());

} // namespace
} // namespace lumieno
