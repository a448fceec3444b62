#pragma once

#include <QString>
#include <QtGlobal>

namespace lumieno {

// What executing one scenario line gives: 1 to stop reading, 0 to read on, or
// an error saying in Japanese what is wrong with the line.
struct LineOutcome
{
    qint16 result = 0;
    QString error;

    bool failed() const { return !error.isEmpty(); }
    static LineOutcome stop() { return {1, {}}; }
    static LineOutcome next() { return {0, {}}; }
    static LineOutcome fail(QString message) { return {0, std::move(message)}; }
};

} // namespace lumieno
