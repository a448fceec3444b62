#pragma once

#include <QByteArrayView>
#include <QString>

namespace lumieno {

// Decodes bytes of Windows code page 932 (Microsoft's Shift-JIS: 81 60 is
// U+FF5E, 87 40 U+2460, 81 7C U+FF0D, B1 U+FF71). Every byte or byte pair that
// is not valid becomes U+FFFD; *invalidCount, when given, counts them. Stateless:
// a lead byte cut off at the end is invalid.
QString decodeCp932(QByteArrayView bytes, int* invalidCount = nullptr);

// Encodes to code page 932; characters it cannot hold become "?". For tools and
// tests that write scenario files.
QByteArray encodeCp932(const QString& text);

// Decodes UTF-8 the same way: invalid sequences become U+FFFD and are counted.
QString decodeUtf8(QByteArrayView bytes, int* invalidCount = nullptr);

} // namespace lumieno
