#pragma once

#include "platform/host/result.h"

#include <QString>
#include <QtGlobal>

namespace lumieno {

// How reading goes through the lines. Normal reading is the story as it is
// told. Skipping draws each page whole at once and waits for nothing but the
// player's own dialogs; the sounds still play. Reading at once goes through
// the lines as fast as they run, silently, without waits or dialogs, to bring
// a window to the state a line leaves it in.
enum class ReadingPace
{
    Normal,
    Skip,
    AtOnce,
};

// What executing one scenario line does to reading.
struct LineStep
{
    enum class Flow
    {
        ReadOn, // the next line is read at once
        Yield,  // the next line is read once the events pending now have run
        Stop,   // reading stops here: a page waits, or a timed wait runs
        Await,  // the line goes on by itself (a page being typed, a waiting
                // sound, the name dialog) and then resumes reading, or stops it
    };

    Flow flow = Flow::ReadOn;
    // Something that went wrong on the line while reading goes on (a sound
    // that cannot be played), to be told to the player.
    QString notice;

    // 1 to stop reading, 0 to read on, as far as it is known when the line
    // returns.
    qint16 result() const { return flow == Flow::Stop ? 1 : 0; }

    static LineStep readOn() { return {Flow::ReadOn, {}}; }
    static LineStep yield() { return {Flow::Yield, {}}; }
    static LineStep stop() { return {Flow::Stop, {}}; }
    static LineStep await() { return {Flow::Await, {}}; }
    static LineStep tell(QString message) { return {Flow::ReadOn, std::move(message)}; }
};

// A line's step, or the error (in Japanese) that makes it impossible.
using LineOutcome = Result<LineStep>;

} // namespace lumieno
