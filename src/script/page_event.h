#pragma once

#include <QString>

namespace lumieno {

// A message page as reading shows it, for whoever follows the reading page by
// page (the author's tools): when it starts, and once it is typed out, with
// the next-marker shown on a page that waits and before reading goes on.
struct PageEvent
{
    enum class Moment
    {
        Started,
        TypedOut,
    };

    Moment moment = Moment::Started;
    QString file;       // the scenario file being read: "dat/p03"
    int line = 0;       // the page's line number in it
    QString text;       // the page as written: column digit, separator, speaker, lines
    bool waits = false; // "8": the page waits for the player
};

} // namespace lumieno
