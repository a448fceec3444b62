/*
 * Measures and cuts names by character, a surrogate pair counting as one. shortenedName cuts from
 * the end, while fitTypedName removes text before the cursor and turns to shortenedName only when
 * that is not enough.
 */
#include "chara_name.h"

#include <algorithm>

namespace lumieno {

namespace {

// Where the character before index i starts.
qsizetype previousCharacter(const QString& text, qsizetype i)
{
    // i must be at least 1. Half a pair standing alone counts as a character.
    if (i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate())
        return i - 2;
    return i - 1;
}

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = text.size(); i > 0; i = previousCharacter(text, i))
        ++count;
    return count;
}

} // namespace

QString shortenedName(const QString& name)
{
    qsizetype end = 0;
    // count goes by characters and end by UTF-16 units: sixteen pairs stop at an end of 32.
    for (int count = 0; count < kMaxNameLength && end < name.size(); ++count)
        end += end + 1 < name.size() && name.at(end).isHighSurrogate() &&
                       name.at(end + 1).isLowSurrogate()
                   ? 2
                   : 1;
    return name.left(end);
}

bool isBlankName(const QString& name)
{
    for (const QChar c : name) {
        if (c != QLatin1Char(' ') && c != QChar(0x3000))
            return false;
    }
    return true;
}

QString chosenName(const QString& name)
{
    return isBlankName(name) ? kFallbackName : name;
}

void fitTypedName(QString& text, int& cursor)
{
    qsizetype excess = characterCount(text) - kMaxNameLength;
    if (excess <= 0)
        return;
    qsizetype end = std::clamp<qsizetype>(cursor, 0, text.size());
    // A cursor between the halves of a pair cuts after the whole pair.
    if (end > 0 && end < text.size() && text.at(end).isLowSurrogate() &&
        text.at(end - 1).isHighSurrogate())
        ++end;
    qsizetype start = end;
    // With 18 plain characters and the cursor at 18, the last two go and the cursor lands on 16.
    while (excess > 0 && start > 0) {
        start = previousCharacter(text, start);
        --excess;
    }
    text.remove(start, end - start);
    cursor = static_cast<int>(start);
    // Too little stood before the cursor: with 18 characters and the cursor at 1, one is removed
    // there, the cursor is at 0, and the other is cut from the end.
    if (excess > 0)
        text = shortenedName(text);
}

} // namespace lumieno
