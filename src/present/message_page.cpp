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
    page.speaker = elements.takeFirst();
    page.lines = elements;
    return page;
}

int typedCharacters(const QString& line)
{
    int count = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

} // namespace lumieno
