#pragma once

#include "platform/host/callback_guard.h"
#include "state/reading_place.h"

#include <functional>
#include <memory>

namespace lumieno {

class Host;

// Whether a kept place still fits its chapter's file: the file's lines up to
// the place's line give the place's digest, and that line is a page that
// waits. The file is read from its start, as the player reads it, in slices
// on the event loop (ChapterRunner::kSliceLines lines or kSliceMs a turn),
// so that a long chapter never holds the window. It also counts the pages up
// to the place, for the question of going on from there.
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
    ~PlaceCheck();

    PlaceCheck(const PlaceCheck&) = delete;
    PlaceCheck& operator=(const PlaceCheck&) = delete;

private:
    struct Reading;
    void readOn();
    void finish(bool matches);

    Host& m_host;
    std::unique_ptr<Reading> m_reading;
    std::function<void(Outcome)> m_done;
    // Last: the turns posted do nothing once the check is gone.
    CallbackGuard m_guard;
};

} // namespace lumieno
