#include "message_page.h"

#include "platform/fonts.h"

#include <QFontMetrics>

namespace lumieno::check {

MessagePage MessagePage::parse(const QString& text, const QString& characterName)
{
    // Split after the column digit and the separator, then the name put in:
    // a comma in the name never makes a line.
    MessagePage page;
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

int speakerWidth(const QString& speaker)
{
    static const QFontMetrics metrics(proportionalGothic(kNameFontPixels, true));
    return metrics.horizontalAdvance(speaker);
}

} // namespace lumieno::check
