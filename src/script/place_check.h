#pragma once

#include "lines_check.h"
#include "state/reading_place.h"

#include <functional>

namespace lumieno {

class Host;

// Whether a kept place (the reader's, or any kept the same way) still fits
// its chapter's file: the file's lines up to the place's line give the
// place's digest, and that line is a page that waits (a LinesCheck of the one
// mark). It also counts the pages up to the place, for the question of going
// on from there.
class PlaceCheck
{
public:
    struct Outcome
    {
        bool matches = false;
        int page = 0; // matches: the place's page is the page-th of its chapter
    };

    // Starts at once; done runs on a later turn, unless the check is let go first.
    PlaceCheck(Host& host, const ReadingPlace& place, std::function<void(Outcome)> done);

private:
    LinesCheck m_check;
};

} // namespace lumieno
