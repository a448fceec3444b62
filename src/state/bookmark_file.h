#pragma once

#include "platform/host/result.h"
#include "reading_place.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace lumieno {

struct GameState;

// A page the reader kept in a bookmark (しおり): the place, as the reader's
// record keeps one, and what the bookmarks' window shows of it.
struct Bookmark
{
    ReadingPlace place;
    int page = 0;       // the page-th message page of its chapter
    qint64 keptAt = 0;  // when, in milliseconds since 1970 (UTC)
    QString excerpt;    // the page's first line, cut at kExcerptUnits
    QByteArray picture; // the check (checkOf) of its picture's bytes; empty for none

    static constexpr int kExcerptUnits = 40;

    // A place the program could have kept, a page from 1, a time from 1970
    // on, an excerpt no longer than its bound and a picture's check whole.
    bool isValid() const;
    bool operator==(const Bookmark&) const = default;
};

// Its file's bytes, little-endian: "LMBK", the format version (16 bits, 1);
// the place (see place_stream.h); the page (32 bits); the time (64 bits);
// the excerpt's length in UTF-16 units (8 bits) and its units; the length
// of the picture's check (8 bits, 0 or 8) and its bytes; last, the check of
// all that comes before (sealed_bytes.h).
QByteArray encodeBookmark(const Bookmark& bookmark);
// The failure (Damaged) says what is wrong, in the player's words.
Result<Bookmark> decodeBookmark(const QByteArray& bytes);

// Larger than any bookmark the program writes (about a hundred bytes).
constexpr qint64 kMaxBookmarkBytes = 4096;

// The game state a bookmark brings back: the place's, read as a replay when
// its chapter lies before the stored progress, so that reading on from it
// never stores a progress lower than the one reached (the window closes at
// the chapter's end, as after a chapter chosen again).
void applyBookmark(const ReadingPlace& place, GameState& state, qint16 storedProgress);

} // namespace lumieno
