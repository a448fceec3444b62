#pragma once

#include "reading_place.h"

class QDataStream;

namespace lumieno {

// A kept place as the program's files hold it, in a little-endian stream:
// chapter (16 bits), line (32), the 32-byte digest, speed, type, timer,
// sound and replay (16 bits each), the name's length in UTF-16 units (8
// bits) and its units.
void writePlace(QDataStream& out, const ReadingPlace& place);
// False when the stream ends before the place does; the values are not
// checked (ReadingPlace::isValid).
bool readPlace(QDataStream& in, ReadingPlace& place);

// A text of at most 255 UTF-16 units: their count (8 bits), then the units.
void writeShortText(QDataStream& out, const QString& text);
void readShortText(QDataStream& in, QString& text);

} // namespace lumieno
