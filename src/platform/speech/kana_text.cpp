/*
 * Converts kana between its forms and tests for it, one UTF-16 unit at a time by code point range.
 * Folding widths can shorten the text, so positions in the result need not match those in the
 * source.
 */
#include "kana_text.h"

namespace lumieno {

namespace {

constexpr char16_t kHiraganaFirst = u'\u3041'; // ぁ
constexpr char16_t kHiraganaLast = u'\u309E';  // ゞ
constexpr char16_t kToKatakana = 0x60;         // ぁ U+3041 to ァ U+30A1

bool isHalfWidthKana(char16_t c)
{
    return c >= u'\uFF61' && c <= u'\uFF9F';
}

bool isFullWidthAlphanumeric(char16_t c)
{
    return (c >= u'０' && c <= u'９') || (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ');
}

} // namespace

QString toKatakana(QStringView text)
{
    QString katakana = text.toString();
    for (QChar& c : katakana) {
        const char16_t u = c.unicode();
        // The two sound marks left out have no katakana twins: shifted by 0x60 they would turn
        // into ・ (U+30FB) and ー (U+30FC).
        if (u >= kHiraganaFirst && u <= kHiraganaLast && u != u'\u309B' && u != u'\u309C')
            c = QChar(static_cast<char16_t>(u + kToKatakana));
    }
    return katakana;
}

QString widthFolded(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t u = text[i].unicode();
        if (isFullWidthAlphanumeric(u)) {
            // The full-width forms lie 0xFEE0 above ASCII: Ａ, U+FF21, becomes U+0041.
            folded += QChar(static_cast<char16_t>(u - 0xFEE0));
            ++i;
            continue;
        }
        if (!isHalfWidthKana(u)) {
            folded += text[i];
            ++i;
            continue;
        }
        // A run of half-width kana at once, so that a sound mark joins the
        // kana before it (ﾀﾞ is ダ).
        const qsizetype start = i;
        while (i < text.size() && isHalfWidthKana(text[i].unicode()))
            ++i;
        // Compatibility composition widens the kana and merges the marks, so ﾀﾞ goes from two
        // units to one. Only this run is normalized, which leaves other characters untouched.
        folded +=
            text.sliced(start, i - start).toString().normalized(QString::NormalizationForm_KC);
    }
    return folded;
}

bool isKana(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hiragana = u >= kHiraganaFirst && u <= u'\u309F';
        const bool katakana = u >= u'\u30A1' && u <= u'\u30FF';
        if (!hiragana && !katakana && !isHalfWidthKana(u))
            return false;
    }
    return true;
}

} // namespace lumieno
