#pragma once

#include <QByteArray>

namespace lumieno::testing {

// The pieces of a RIFF WAVE file, for tests that need one a tool would not
// write: a chunk (its body padded to an even length; declared, when given,
// is the size its header claims), a format chunk (a byte rate or block align
// of 0 is computed from the rest), the extensible format naming its real
// format in the sub-format, and the file around its chunks.
QByteArray wavChunk(const char* id, const QByteArray& body, qint64 declared = -1);
QByteArray wavFormatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits,
                          quint32 byteRate = 0, quint16 blockAlign = 0);
QByteArray wavExtensibleChunk(quint16 subFormat, quint16 channels, quint32 rate, quint16 bits);
QByteArray riffWave(const QByteArray& chunks);

} // namespace lumieno::testing
