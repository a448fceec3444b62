#pragma once

#include "platform/host/callback_guard.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace lumieno {

class Host;

// Whether a scenario file still holds the lines it held when it was read:
// at each of some lines, the digest of the file's lines from the first up to
// it (LineDigest) is held against the one taken then, whole or its first
// bytes. A digest matches only if none of the lines up to its line changed,
// so the marks that match are the first ones, up to the first that does not.
//
// The file is read from its start, as the player reads it, in slices on the
// event loop (ChapterRunner::kSliceLines lines or kSliceMs a turn), so that a
// long chapter never holds the window, and no further than the last mark or
// the first that does not match. What is kept of a reading (the reader's
// place, the pages read, a bookmark) is checked this way before it is used.
class LinesCheck
{
public:
    struct Mark
    {
        int line = 0;
        QByteArray digest; // the digest up to the line, or its first bytes
    };
    struct Outcome
    {
        int matched = 0;    // how many of the marks, from the first, still match
        bool waits = false; // the last of them stands on a message page that waits
        int pages = 0;      // the message pages up to it, its own included
    };

    // The marks in the order of their lines. Starts at once; done runs on a
    // later turn, unless the check is let go first. A file that cannot be
    // read matches no mark.
    LinesCheck(Host& host, const QString& path, std::vector<Mark> marks,
               std::function<void(Outcome)> done);
    ~LinesCheck();

    LinesCheck(const LinesCheck&) = delete;
    LinesCheck& operator=(const LinesCheck&) = delete;

private:
    struct Reading;
    void readOn();
    void finish();

    Host& m_host;
    std::unique_ptr<Reading> m_reading;
    std::function<void(Outcome)> m_done;
    // Last: the turns posted do nothing once the check is gone.
    CallbackGuard m_guard;
};

} // namespace lumieno
