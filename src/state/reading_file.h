#pragma once

#include "platform/host/result.h"
#include "read_pages.h"
#include "reading_place.h"

#include <QByteArray>
#include <optional>

namespace lumieno {

// What the reader's file beside the store holds: the place the reader
// stopped at, if one is kept, and the pages read.
//
// Its bytes, little-endian: "LMRD", the format version (16 bits, 2); a byte
// 1 when a place follows, else 0; the place: chapter (16 bits), line (32),
// the 32-byte digest, speed, type, timer, sound and replay (16 bits each),
// the name's length in UTF-16 units (8 bits) and its units; the number of
// chapters with pages read (8 bits) and for each its number (8 bits), its
// count of 64-bit words (32 bits) and the words, its count of marks (16 bits)
// and the marks, each a line (32 bits) and ReadPages::kMarkBytes bytes of
// digest; last, the first 8 bytes of the BLAKE2b-256 of all that comes
// before, so that damage anywhere is seen.
//
// A file of version 1 (pages without marks) is read as well as it can be:
// its place is kept, and so are the pages of the place's chapter up to it,
// which the place's digest vouches for (the place is checked before it is
// used, and they with it); the pages of the other chapters are tied to
// nothing and are let go.
struct ReadingFile
{
    std::optional<ReadingPlace> place;
    ReadPages pages;

    bool operator==(const ReadingFile&) const = default;
};

QByteArray encodeReadingFile(const ReadingFile& file);
// The failure (Damaged) says what is wrong, in the player's words.
Result<ReadingFile> decodeReadingFile(const QByteArray& bytes);

// The largest such file: a place and six chapters of ReadPages::kMaxLine lines.
constexpr qint64 kMaxReadingFileBytes = 1024 * 1024;

} // namespace lumieno
