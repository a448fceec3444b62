#include "scenario_path.h"

namespace lumieno {

QString twoDigits(int number)
{
    if (number < 0)
        return QStringLiteral("-") + twoDigits(-number);
    return QString::number(number).rightJustified(2, u'0');
}

QString scenarioName(int chapter)
{
    return QStringLiteral("dat/p") + twoDigits(chapter);
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == QChar(0))
            return false;
    }
    return true;
}

} // namespace lumieno
