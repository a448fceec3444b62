#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace lumieno {

// Numbers read as a Japanese listener expects them, in katakana, for the
// voice: the dictionary reads digits one by one ("12" as イチ, ニ) and gives
// the hundreds and thousands without their sound changes (三百 as
// サンヒャク).

// The reading of a number written in ASCII digits, with a decimal part after
// a "." if any: "12" ジューニ, "300" サンビャク, "2024" ニセンニジューヨン,
// "3.5" サンテンゴ. A number that starts with 0 ("007"), or is too long for
// the units (past 9999兆), is read digit by digit.
QString numberReading(QStringView digits);

// The value of a number written in kanji numerals, with their units (百二十八
// is 128, 四十 is 40) or digit by digit (二〇二四 is 2024); nothing when they
// make no number.
std::optional<qint64> kanjiNumberValue(QStringView numerals);
// Whether the character is one of those numerals (〇 to 九, 十, 百, 千, 万,
// 億, 兆).
bool isKanjiNumeral(QChar c);

} // namespace lumieno
