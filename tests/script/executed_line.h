#pragma once

#include "platform/host/sim_host.h"
#include "script/interpreter.h"

namespace lumieno::testing {

// What a scenario line came to once whatever it set going (a page being
// typed, a waiting sound, the name dialog) has finished on the simulated
// clock: its error, or its result (1 stop, 0 read on) and what the player is
// told meanwhile.
struct ExecutedLine
{
    QString error;
    qint16 result = 0;
    QString notice;
    LineStep::Flow flow = LineStep::Flow::ReadOn;

    bool failed() const { return !error.isEmpty(); }
};

inline ExecutedLine executeLine(Interpreter& interpreter, SimHost& host, const QString& line)
{
    bool resumed = false;
    qint16 resumedWith = 0;
    interpreter.setResumeHandler([&](qint16 result) {
        resumed = true;
        resumedWith = result;
    });
    const LineOutcome outcome = interpreter.ExecuteLine(line);
    ExecutedLine executed;
    if (!outcome) {
        executed.error = outcome.error();
    } else {
        executed.flow = outcome->flow;
        executed.notice = outcome->notice;
        executed.result = outcome->result();
        if (outcome->flow == LineStep::Flow::Await) {
            host.runUntil([&] { return resumed; });
            executed.result = resumedWith;
        }
    }
    interpreter.setResumeHandler({});
    return executed;
}

} // namespace lumieno::testing
