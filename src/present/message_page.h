#pragma once

#include <QString>
#include <QStringList>

namespace lumieno {

// A message page as its text is written: a column digit, a separator, then the
// speaker and the lines joined by ",", with every "＠" standing for the lead
// character's name. The message window types it; the checker measures it.
struct MessagePage
{
    // The digit that places the balloon marker over a column; text that does
    // not start with one puts the marker out of sight, as column 0 does.
    int column = 0;
    QString speaker;
    QStringList lines;

    // Split after the column digit and the separator, then the name put in:
    // a comma in the name never makes a line. With nothing after the
    // separator there is no speaker and there are no lines.
    static MessagePage parse(const QString& text, const QString& characterName);
};

// The page as plain text, for the clipboard and for assistive technology: the
// speaker on a line of its own (left out when there is none), then the lines.
QString pageText(const MessagePage& page);

// The characters a line types, each in its own 16-pixel cell: a character
// outside the basic plane counts once.
int typedCharacters(const QString& line);
// The UTF-16 units of the character that starts at unit at of a line: two for
// a character outside the basic plane, otherwise one.
qsizetype characterUnits(const QString& line, qsizetype at);

} // namespace lumieno
