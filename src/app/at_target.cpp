#include "at_target.h"

#include "platform/game_files.h"
#include "script/scenario_pages.h"
#include "script/scenario_path.h"

#include <QDir>
#include <QRegularExpression>

namespace lumieno {

namespace {

constexpr int kChapters = 6;

Failure invalid(const QString& message)
{
    return failure(Failure::Reason::Invalid, message);
}

} // namespace

QString AtTarget::file() const
{
    return scenarioName(chapter);
}

QString AtTarget::text() const
{
    return QStringLiteral("%1:%2").arg(file()).arg(line);
}

Result<AtTarget> parseAtTarget(const QString& argument)
{
    const qsizetype colon = argument.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return invalid(
            QStringLiteral(
                "--at takes FILE:LINE, a scenario file and a line (dat/p03:120), not '%1'")
                .arg(argument));
    const QString file = argument.left(colon);
    const QString number = argument.mid(colon + 1);

    AtTarget target;
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
    bool isNumber = false;
    target.line = number.toInt(&isNumber);
    // Digits only: no sign, no blanks.
    if (!kDigits.match(number).hasMatch() || !isNumber || target.line < 1)
        return invalid(
            QStringLiteral("'%1' is not a line number (1 or more) in '%2'").arg(number, argument));

    static const QRegularExpression kScenario(QStringLiteral("^(?:dat/)?p(\\d\\d)$"));
    const QRegularExpressionMatch match = kScenario.match(QDir::cleanPath(file));
    target.chapter = match.hasMatch() ? match.captured(1).toInt() : kChapters;
    if (target.chapter >= kChapters)
        return invalid(QStringLiteral("'%1' is not a scenario file of the game: dat/p00 to "
                                      "dat/p05, or p00 to p05")
                           .arg(file));
    return target;
}

Status checkAtTarget(const AtTarget& target, const QString& gameFolder)
{
    const QString path =
        findGameFile(gameFolder, {QStringLiteral("dat"), scenarioFileName(target.chapter)}).path;
    const Result<ScenarioPages> read = readScenarioPages(path);
    if (!read) {
        switch (read.reason()) {
        case Failure::Reason::Missing:
            return invalid(QStringLiteral("there is no %1 in the game folder %2")
                               .arg(target.file(), gameFolder));
        case Failure::Reason::NotAFile:
            return invalid(QStringLiteral("%1 in the game folder %2 is not a regular file")
                               .arg(target.file(), gameFolder));
        case Failure::Reason::TooLarge:
            return invalid(QStringLiteral("%1 is too large for the player").arg(target.file()));
        default:
            return invalid(QStringLiteral("%1 cannot be read").arg(target.file()));
        }
    }
    if (target.line > read->lines)
        return invalid(QStringLiteral("%1 has %2 line(s): there is no line %3")
                           .arg(target.file())
                           .arg(read->lines)
                           .arg(target.line));
    return {};
}

} // namespace lumieno
