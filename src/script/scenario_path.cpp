/*
 * Builds a chapter's file name for messages and for opening, and judges whether a sound name stays
 * inside its folder.
 */
#include "scenario_path.h"

#include "platform/files/game_files.h"
#include "present/two_digits.h"

namespace lumieno {

QString scenarioFileName(int chapter)
{
    return QStringLiteral("p") + formatTwoDigits(chapter);
}

QString scenarioPath(const QString& gameFolder, int chapter)
{
    return findGameFile(gameFolder, {QStringLiteral("dat"), scenarioFileName(chapter)}).path;
}

QString scenarioName(int chapter)
{
    return QStringLiteral("dat/") + scenarioFileName(chapter);
}

bool namesFileInside(const QString& name)
{
    // A name that yields no elements at all is refused too, as it would mean the folder itself.
    const std::optional<QStringList> elements = gameNameElements(name);
    return elements && !elements->isEmpty();
}

} // namespace lumieno
