/*
 * Reads numbers aloud in katakana and works out the value of numbers written in kanji. A value is
 * cut into groups of four digits, each read with its sound changes and followed by its big unit.
 * Digits that form no ordinary number, and those after a decimal point, are read one by one. The
 * kanji side yields only a value, or nothing for a malformed run; its caller sends that value back
 * through the digit reading.
 */
#include "number_reading.h"

#include <array>

namespace lumieno {

namespace {

const std::array<QString, 10> kDigits = {
    QStringLiteral("ゼロ"), QStringLiteral("イチ"),  QStringLiteral("ニ"),   QStringLiteral("サン"),
    QStringLiteral("ヨン"), QStringLiteral("ゴ"),    QStringLiteral("ロク"), QStringLiteral("ナナ"),
    QStringLiteral("ハチ"), QStringLiteral("キュー")};

// The units of four digits each, from the lowest: 万, 億, 兆.
const std::array<QString, 4> kBigUnits = {QString(), QStringLiteral("マン"), QStringLiteral("オク"),
                                          QStringLiteral("チョー")};
// Four groups of four digits, all nines: the most that the units up to 兆 can express.
constexpr qint64 kLargest = 9'999'9999'9999'9999LL;

QString digitByDigit(QStringView digits)
{
    QString reading;
    // The characters must be ASCII digits, since each one indexes the table directly. No digits
    // give an empty reading.
    for (const QChar c : digits)
        reading += kDigits[static_cast<size_t>(c.unicode() - u'0')];
    return reading;
}

// 1 to 9999, before the unit that follows it (empty for none).
QString groupReading(int group, const QString& unit)
{
    // 3608 splits into 3, 6, 0 and 8 and reads サンゼン, ロッピャク, nothing for the tens, ハチ.
    const int thousands = group / 1000;
    const int hundreds = group / 100 % 10;
    const int tens = group / 10 % 10;
    const int ones = group % 10;
    QString reading;
    switch (thousands) {
    case 0:
        break;
    // Only an exact 1000 before a unit takes イッセン; 1500万 reads センゴヒャクマン.
    case 1:
        // 一千万 is イッセンマン; 千 alone is セン.
        reading +=
            group == 1000 && !unit.isEmpty() ? QStringLiteral("イッセン") : QStringLiteral("セン");
        break;
    case 3:
        reading += QStringLiteral("サンゼン");
        break;
    case 8:
        reading += QStringLiteral("ハッセン");
        break;
    default:
        reading += kDigits[static_cast<size_t>(thousands)] + QStringLiteral("セン");
    }
    switch (hundreds) {
    case 0:
        break;
    case 1:
        reading += QStringLiteral("ヒャク");
        break;
    case 3:
        reading += QStringLiteral("サンビャク");
        break;
    case 6:
        reading += QStringLiteral("ロッピャク");
        break;
    case 8:
        reading += QStringLiteral("ハッピャク");
        break;
    default:
        reading += kDigits[static_cast<size_t>(hundreds)] + QStringLiteral("ヒャク");
    }
    if (tens > 0)
        reading +=
            (tens == 1 ? QString() : kDigits[static_cast<size_t>(tens)]) + QStringLiteral("ジュー");
    if (ones > 0)
        reading += kDigits[static_cast<size_t>(ones)];
    // Before 兆 the sound closes: イッチョー, ハッチョー, ジュッチョー.
    const bool closes = reading.endsWith(QStringLiteral("イチ")) ||
                        reading.endsWith(QStringLiteral("ハチ")) ||
                        reading.endsWith(QStringLiteral("ジュー"));
    if (unit == kBigUnits[3] && closes) {
        // The last kana, チ or ー, gives way to the small ッ: 11 before 兆 goes from ジューイチ to ジューイッ.
        reading.chop(1);
        reading += QStringLiteral("ッ");
    }
    return reading;
}

QString valueReading(qint64 value)
{
    if (value == 0)
        return kDigits[0];
    QString reading;
    // From 兆 down, and a group of zero is silent along with its unit: 1'0000'0005 reads イチオクゴ. The
    // value must not exceed kLargest, because the remainder would drop anything above 兆.
    for (int unit = 3; unit >= 0; --unit) {
        qint64 scale = 1;
        for (int i = 0; i < unit; ++i)
            scale *= 10000;
        const int group = static_cast<int>(value / scale % 10000);
        if (group > 0)
            reading += groupReading(group, kBigUnits[static_cast<size_t>(unit)]) +
                       kBigUnits[static_cast<size_t>(unit)];
    }
    return reading;
}

int numeralDigit(QChar c)
{
    static const QString kNumerals = QStringLiteral("〇一二三四五六七八九");
    // Each numeral's place in the string is its value; any other character gives -1.
    return static_cast<int>(kNumerals.indexOf(c));
}

qint64 unitValue(QChar c)
{
    switch (c.unicode()) {
    case u'十':
        return 10;
    case u'百':
        return 100;
    case u'千':
        return 1000;
    case u'万':
        return 10'000;
    case u'億':
        return 1'0000'0000LL;
    case u'兆':
        return 1'0000'0000'0000LL;
    default:
        return 0;
    }
}

} // namespace

bool isKanjiNumeral(QChar c)
{
    return numeralDigit(c) >= 0 || unitValue(c) > 0;
}

QString numberReading(QStringView digits)
{
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? digits : digits.first(point);
    QString reading;
    bool ok = false;
    const qint64 value = whole.toLongLong(&ok);
    // Too long a number fails to convert or passes the limit, and a leading zero marks a code
    // rather than an amount: 007 reads ゼロゼロナナ. A single 0 still goes to valueReading.
    if (!ok || value > kLargest || (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))))
        reading = digitByDigit(whole);
    else
        reading = valueReading(value);
    // Zeros count after the point, so 3.05 reads サンテンゼロゴ.
    if (point >= 0)
        reading += QStringLiteral("テン") + digitByDigit(digits.sliced(point + 1));
    return reading;
}

std::optional<qint64> kanjiNumberValue(QStringView numerals)
{
    if (numerals.isEmpty())
        return std::nullopt;
    // Digits alone, without units: 二〇二四.
    bool unitless = true;
    for (const QChar c : numerals)
        unitless = unitless && numeralDigit(c) >= 0;
    if (unitless && numerals.size() > 1) {
        // Sixteen digits are at most kLargest, so the value neither overflows nor outgrows the
        // units.
        if (numerals.size() > 16)
            return std::nullopt;
        qint64 value = 0;
        for (const QChar c : numerals)
            value = value * 10 + numeralDigit(c);
        return value;
    }
    // With units: 百二十八, 三千五百万. Each small unit takes the digit
    // before it (one when none); each big unit the whole group before it.
    qint64 total = 0;
    // The group gathers what stands before the next big unit, and digit is -1 while none waits. In
    // 三千五百万 the group grows to 3000, then 3500, and 万 moves 3500 × 10000 into the total.
    qint64 group = 0;
    qint64 digit = -1;
    qint64 lastSmall = 10'000;
    qint64 lastBig = 1'0000'0000'0000'0000LL;
    for (const QChar c : numerals) {
        if (const int d = numeralDigit(c); d >= 0) {
            if (digit >= 0)
                return std::nullopt; // two digits in a row beside units
            digit = d;
            continue;
        }
        const qint64 unit = unitValue(c);
        if (unit < 10'000) {
            // Small units must fall within a group, so 百千 is refused and each unit counts once,
            // which keeps a group at 9999 or less.
            if (unit >= lastSmall)
                return std::nullopt;
            lastSmall = unit;
            group += (digit < 0 ? 1 : digit) * unit;
        } else {
            group += digit < 0 ? 0 : digit;
            // A big unit needs something before it, so a bare 万 is refused, and big units must
            // fall as well: 万 may follow 億, not the other way round.
            if (group == 0 || unit >= lastBig)
                return std::nullopt;
            lastBig = unit;
            total += group * unit;
            group = 0;
            // A new group may start again from 千.
            lastSmall = 10'000;
        }
        digit = -1;
    }
    // What follows the last unit is still waiting: 百二十八 ends with a group of 120 and the digit 8,
    // giving 128.
    return total + group + (digit < 0 ? 0 : digit);
}

} // namespace lumieno
