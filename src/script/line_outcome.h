#pragma once

#include <QString>
#include <QtGlobal>

namespace lumieno {

// What executing one scenario line gives: 1 to stop reading, 0 to read on, or
// an error saying in Japanese what is wrong with the line. A notice tells the
// player of something that went wrong on the line while reading goes on (a
// sound that cannot be played).
struct LineOutcome
{
    qint16 result = 0;
    QString error;
    QString notice;

    bool failed() const { return !error.isEmpty(); }
    static LineOutcome stop() { return {1, {}, {}}; }
    static LineOutcome next() { return {0, {}, {}}; }
    static LineOutcome fail(QString message) { return {0, std::move(message), {}}; }
    static LineOutcome tell(QString message) { return {0, {}, std::move(message)}; }
};

} // namespace lumieno
