#include "diagnostic.h"

#include "platform/text/elide.h"

namespace lumieno::check {

namespace {

// A damaged line can be very long; the report shows its start.
QString shown(const QString& text)
{
    constexpr int kShown = 160;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

} // namespace

QString Diagnostic::format() const
{
    QString where = file;
    if (line > 0)
        where += QLatin1Char(':') + QString::number(line);
    const auto kind = [this] {
        switch (severity) {
        case Severity::Error:
            return QStringLiteral("error");
        case Severity::Warning:
            return QStringLiteral("warning");
        case Severity::Note:
            break;
        }
        return QStringLiteral("note");
    };
    // A line may hold any byte: a NUL or an escape is shown, never printed.
    QString result = QStringLiteral("%1: %2: %3").arg(where, kind(), visibleText(message));
    if (line > 0)
        result += QStringLiteral("\n    ") + visibleText(shown(text));
    return result;
}

} // namespace lumieno::check
