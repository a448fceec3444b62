/*
 * Turns the checker's findings into the text it prints: first the diagnostics, then a table of
 * reading times with two rows for each chapter that was read, then totals and counts. The times
 * come from ChapterSummary, asked once per typing speed, and pass through minutes() and row() so
 * that the columns line up. The counts are taken from the diagnostics on each call, so nothing has
 * to be kept in step when one is added.
 */
#include "check_report.h"

#include "platform/files/native_path.h"

#include <QStringList>
#include <algorithm>

namespace lumieno::check {

namespace {

// Goes side by side with kSpeedNames: the header takes its columns from the names and the rows
// theirs from these numbers, so a change of order in one needs the same in the other.
constexpr int kSpeeds[] = {0, 1, 2, 3};
const char* const kSpeedNames[] = {"fast", "normal", "slow", "fastest"};

QString row(const QString& label, const QString& pages, const QString& characters,
            const QStringList& times)
{
    // Columns of 10, 6 and 11 characters, then 9 for each time: 63 with four speeds. A longer
    // value is not cut; it pushes the rest of its row to the right.
    QString line =
        label.leftJustified(10) + pages.rightJustified(6) + characters.rightJustified(11);
    for (const QString& time : times)
        line += time.rightJustified(9);
    return line;
}

} // namespace

QString minutes(qint64 ms)
{
    // Half a second rounds up: 59,500 ms become 60 seconds and show as "1:00". Minutes are not
    // carried into hours, so an hour shows as "60:00".
    const qint64 seconds = (ms + 500) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

int countOf(const QList<Diagnostic>& diagnostics, Diagnostic::Severity severity)
{
    return int(std::count_if(diagnostics.begin(), diagnostics.end(),
                             [severity](const Diagnostic& d) { return d.severity == severity; }));
}

} // namespace

int CheckReport::errorCount() const
{
    return countOf(diagnostics, Diagnostic::Severity::Error);
}

int CheckReport::warningCount() const
{
    return countOf(diagnostics, Diagnostic::Severity::Warning);
}

int CheckReport::noteCount() const
{
    return countOf(diagnostics, Diagnostic::Severity::Note);
}

QString CheckReport::text() const
{
    QStringList out;
    for (const Diagnostic& diagnostic : diagnostics)
        out << diagnostic.format();
    if (!diagnostics.isEmpty())
        out << QString();

    out << QStringLiteral(
               "Reading time per chapter: typing pauses (fast 50 ms, normal 100 ms, slow "
               "150 ms, fastest 0 a character) plus timed waits and waiting sounds;")
        << QStringLiteral(
               "the auto rows add the stored automatic interval of %1 s for every waiting "
               "page.")
               .arg(autoIntervalSeconds)
        << QString();
    QStringList header;
    for (const char* name : kSpeedNames)
        header << QLatin1String(name);
    out << row(QStringLiteral("chapter"), QStringLiteral("pages"), QStringLiteral("characters"),
               header);

    ChapterSummary total;
    for (const ChapterSummary& chapter : chapters) {
        if (!chapter.read) {
            out << chapter.file.leftJustified(10) + QStringLiteral("  (not read)");
            continue;
        }
        QStringList manual, automatic;
        for (int speed : kSpeeds) {
            manual << minutes(chapter.readingMs(speed));
            automatic << minutes(chapter.autoMs(speed, autoIntervalSeconds));
        }
        out << row(chapter.file, QString::number(chapter.pages),
                   QString::number(chapter.characters), manual);
        out << row(QStringLiteral("  auto"), QString(), QString(), automatic);
        // The raw numbers are summed and the times worked out from the sums, so the total can
        // differ from the rows added up: two chapters of 1.4 s show "0:01" each and "0:03"
        // together.
        total.pages += chapter.pages;
        total.waitingPages += chapter.waitingPages;
        total.characters += chapter.characters;
        total.waitMs += chapter.waitMs;
    }
    QStringList manual, automatic;
    for (int speed : kSpeeds) {
        manual << minutes(total.readingMs(speed));
        automatic << minutes(total.autoMs(speed, autoIntervalSeconds));
    }
    out << row(QStringLiteral("total"), QString::number(total.pages),
               QString::number(total.characters), manual);
    out << row(QStringLiteral("  auto"), QString(), QString(), automatic);
    out << QString();
    QString counts =
        QStringLiteral("%1 error(s), %2 warning(s)").arg(errorCount()).arg(warningCount());
    // Errors and warnings are counted even at zero, notes only when there are some.
    if (noteCount() > 0)
        counts += QStringLiteral(", %1 note(s)").arg(noteCount());
    out << counts;
    // Names from the disk that are not UTF-8 as a person reads them.
    return readablePath(out.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace lumieno::check
