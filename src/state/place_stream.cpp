/*
 * Writes and reads a kept place field by field in one fixed order, so a change to either side
 * needs the same change in the other. The byte order is not set here; the caller sets it on the
 * stream.
 */
#include "place_stream.h"

#include <QDataStream>

namespace lumieno {

void writePlace(QDataStream& out, const ReadingPlace& place)
{
    out << place.chapter << qint32(place.line);
    // Written without a length: the reader takes exactly kDigestBytes, and a digest of another
    // size would shift the fields after it.
    out.writeRawData(place.digest.constData(), static_cast<int>(place.digest.size()));
    out << place.speed << place.type << place.timer << place.sound << place.replay;
    writeShortText(out, place.name);
}

bool readPlace(QDataStream& in, ReadingPlace& place)
{
    qint32 line = 0;
    in >> place.chapter >> line;
    place.line = line;
    place.digest.resize(ReadingPlace::kDigestBytes);
    if (in.readRawData(place.digest.data(), ReadingPlace::kDigestBytes) !=
        ReadingPlace::kDigestBytes)
        return false;
    in >> place.speed >> place.type >> place.timer >> place.sound >> place.replay;
    readShortText(in, place.name);
    // A stream keeps its first error, so this one check also covers the numbers and the name read
    // before it.
    return in.status() == QDataStream::Ok;
}

void writeShortText(QDataStream& out, const QString& text)
{
    out << quint8(text.size());
    for (const QChar unit : text)
        out << quint16(unit.unicode());
}

void readShortText(QDataStream& in, QString& text)
{
    quint8 units = 0;
    in >> units;
    text.resize(units);
    for (QChar& unit : text) {
        quint16 code = 0;
        in >> code;
        unit = QChar(code);
    }
}

} // namespace lumieno
