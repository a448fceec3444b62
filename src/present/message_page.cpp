/*
 * Cuts a raw page string into column, speaker and lines, joins them back as plain text, and steps
 * through lines without splitting surrogate pairs.
 */
#include "message_page.h"

namespace lumieno {

MessagePage MessagePage::parse(const QString& text, const QString& characterName)
{
    MessagePage page;
    const QChar first = text.isEmpty() ? QChar() : text.front();
    if (first >= QLatin1Char('0') && first <= QLatin1Char('9'))
        page.column = first.unicode() - '0';
    if (text.size() <= 2)
        return page;
    QStringList elements = text.mid(2).split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString& element : elements)
        element.replace(QStringLiteral("＠"), characterName);
    // At least one unit follows the prefix here, so the split always yields an element to take;
    // "3:,Hi" gives an empty speaker and one line.
    page.speaker = elements.takeFirst();
    page.lines = elements;
    return page;
}

QString pageText(const MessagePage& page)
{
    QStringList rows = page.lines;
    if (!page.speaker.isEmpty())
        rows.prepend(page.speaker);
    return rows.join(QLatin1Char('\n'));
}

qsizetype characterUnits(const QString& line, qsizetype at)
{
    // An unpaired surrogate counts as one unit, so stepping always advances; at must lie inside
    // the line.
    return line[at].isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

int typedCharacters(const QString& line)
{
    int count = 0;
    for (qsizetype i = 0; i < line.size(); i += characterUnits(line, i))
        ++count;
    return count;
}

} // namespace lumieno
