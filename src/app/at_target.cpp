#include "at_target.h"

#include "platform/files/game_files.h"
#include "platform/files/native_path.h"
#include "platform/host/command_options.h"
#include "platform/text/elide.h"
#include "platform/text/text_line_reader.h"
#include "script/scenario_path.h"

#include <QDir>
#include <QRegularExpression>

#include <limits>

namespace lumieno {

namespace {

// One past the last chapter number, and so also the value given to a name that matches no
// scenario.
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

Result<AtPlace> parseAtTarget(const QString& argument)
{
    const qsizetype colon = argument.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return invalid(
            QStringLiteral("--at takes FILE:LINE, a scenario file and a line (dat/p03:120), not %1")
                .arg(quotedWord(argument)));
    const QString file = argument.left(colon);
    const QString number = argument.mid(colon + 1);

    AtPlace named;
    AtTarget& target = named.target;
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
    // Digits only: no sign, no blanks.
    if (!kDigits.match(number).hasMatch() || number.count(QLatin1Char('0')) == number.size())
        return invalid(QStringLiteral("%1 is not a line number (1 or more) in %2")
                           .arg(quotedWord(number), quotedWord(argument)));

    // dat/p03 or p03 in the game played; or a path that ends in dat/p03, a
    // scenario of the game in the folder above that dat/.
    static const QRegularExpression kScenario(QStringLiteral("^(?:(.*/)?dat/)?p(\\d\\d)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString cleaned = QDir::cleanPath(file);
    // A folder named in bytes that are not UTF-8 is matched by placeholders
    // and taken from the path as it is.
    const QRegularExpressionMatch match = kScenario.match(withForeignBytesReplaced(cleaned));
    target.chapter = match.hasMatch() ? match.captured(2).toInt() : kChapters;
    if (target.chapter >= kChapters)
        return invalid(QStringLiteral("%1 is not a scenario file of a game: dat/p00 to dat/p05, "
                                      "p00 to p05, or a path that ends in one "
                                      "(~/mygame/dat/p03)")
                           .arg(quotedWord(file)));
    // The folder above dat/, its separator dropped ("/" stays).
    if (const QString folder = cleaned.mid(match.capturedStart(1), match.capturedLength(1));
        match.capturedLength(1) > 0)
        named.gameFolder = folder.size() > 1 ? folder.chopped(1) : folder;

    bool fits = false;
    target.line = number.toInt(&fits);
    // A line number all the same, past the end of any scenario file: the
    // file tells how many lines it has.
    if (!fits) {
        target.line = std::numeric_limits<int>::max();
        target.pastEveryLine = number;
    }
    return named;
}

Status checkAtTarget(const AtTarget& target, const QString& gameFolder)
{
    const QString path =
        findGameFile(gameFolder, {QStringLiteral("dat"), scenarioFileName(target.chapter)}).path;
    // Only the number of lines matters here: they are counted, not decoded.
    TextLineReader reader;
    if (const Status opened = reader.open(path); !opened) {
        switch (opened.reason()) {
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
    while (!reader.atEnd())
        reader.skipLine();
    if (target.line > reader.lineNumber())
        return invalid(QStringLiteral("%1 has %2 line(s): there is no line %3")
                           .arg(target.file())
                           .arg(reader.lineNumber())
                           .arg(target.pastEveryLine.isEmpty() ? QString::number(target.line)
                                                               : elided(target.pastEveryLine)));
    return {};
}

} // namespace lumieno
