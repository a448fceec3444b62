#include "scenario_path.h"

#include "present/two_digits.h"

namespace lumieno {

QString scenarioFileName(int chapter)
{
    return QStringLiteral("p") + formatTwoDigits(chapter);
}

QString scenarioName(int chapter)
{
    return QStringLiteral("dat/") + scenarioFileName(chapter);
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
