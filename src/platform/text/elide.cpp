/*
 * Prepares text for quoting in messages: one function shortens it, the other makes its control
 * characters visible.
 */
#include "elide.h"

#include <algorithm>

namespace lumieno {

namespace {

// The Unicode block of control pictures: U+2400 "␀" for U+0000 on, and
// U+2421 "␡" for DEL.
constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

} // namespace

QString elided(const QString& text, int maxCharacters)
{
    if (text.size() <= maxCharacters)
        return text;
    // The limit counts UTF-16 units: with a limit of 5 and a high surrogate at index 4, the cut
    // steps back and four units stay.
    qsizetype cut = maxCharacters;
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…");
}

QString visibleText(const QString& text)
{
    const auto isShown = [](QChar c) {
        return c == QLatin1Char('\t') || c.category() != QChar::Other_Control;
    };
    if (std::all_of(text.begin(), text.end(), isShown))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A C0 code is its own offset into the block, so 0x1B gives U+241B; past DEL only 0x80 to
        // 0x9F remain.
        if (isShown(c))
            shown += c;
        else if (u < 0x20)
            shown += QChar(char16_t(kControlPictures + u));
        else if (u == 0x7f)
            shown += QChar(kDeletePicture);
        else
            shown += QStringLiteral("<U+%1>").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

} // namespace lumieno
