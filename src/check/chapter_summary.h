#pragma once

#include <QString>
#include <QtGlobal>

namespace lumieno::check {

// What reading one chapter takes: its pages, the characters typed, and the
// time spent in timed waits and in sounds that play to their end.
struct ChapterSummary
{
    QString file;          // "dat/p03"
    bool read = false;     // false when the file could not be opened
    int pages = 0;         // message commands "8" and "9"
    int waitingPages = 0;  // "8": the player (or the automatic advance) moves on
    qint64 characters = 0; // typed characters, each taking the typing pause
    qint64 waitMs = 0;     // timed waits and waiting sounds

    // The typing pause of MessageSpeed 0 to 2 (50, 100, 150 ms); 0 for 3.
    static int pauseMs(int speed) { return speed >= 0 && speed < 3 ? (speed + 1) * 50 : 0; }
    // Typing and waits, the time the player spends on reading not counted.
    qint64 readingMs(int speed) const { return characters * pauseMs(speed) + waitMs; }
    // In automatic mode every waiting page also stays the interval.
    qint64 autoMs(int speed, int intervalSeconds) const
    {
        return readingMs(speed) + qint64(waitingPages) * intervalSeconds * 1000;
    }
};

} // namespace lumieno::check
