#pragma once

#include <QChar>
#include <QStringView>

namespace lumieno {

// The blanks a game's text files put around a value: a space, a tab or the
// ideographic space (U+3000) of a Japanese keyboard.
inline bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

// The text without the blanks at either end.
inline QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace lumieno
