#pragma once

#include "chapter_summary.h"
#include "diagnostic.h"

#include <QList>
#include <QString>

namespace lumieno::check {

// Minutes and seconds, rounded to the second, as the reading times are
// shown: "12:05".
QString minutes(qint64 ms);

// Everything the checker found in a game, and the reading time per chapter.
struct CheckReport
{
    QList<Diagnostic> diagnostics;
    QList<ChapterSummary> chapters;
    int autoIntervalSeconds = 3; // the stored automatic-advance interval

    int errorCount() const;
    int warningCount() const;
    int noteCount() const;
    // 1 when there is an error, 0 otherwise.
    int exitStatus() const { return errorCount() > 0 ? 1 : 0; }
    // The diagnostics, then the summary table and the totals.
    QString text() const;
};

} // namespace lumieno::check
