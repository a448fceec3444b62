/*
 * Turns a bookmark into sealed bytes and back, and brings a kept place into the game state.
 * Encoder and decoder go through the same fields in the same order, so a change to one needs the
 * same change in the other. Decoding ends at the first failure: seal, version, completeness,
 * leftover bytes, then the values.
 */
#include "bookmark_file.h"

#include "game_state.h"
#include "place_stream.h"
#include "sealed_bytes.h"

#include <QDataStream>
#include <QIODevice>
#include <climits>

namespace lumieno {

namespace {

constexpr char kMagic[] = "LMBK";
constexpr quint16 kVersion = 1;

Failure damaged(const QString& what)
{
    return failure(Failure::Reason::Damaged, what);
}

} // namespace

bool Bookmark::isValid() const
{
    return place.isValid() && page >= 1 && keptAt >= 0 && excerpt.size() <= kExcerptUnits &&
           (picture.isEmpty() || picture.size() == kCheckBytes);
}

QByteArray encodeBookmark(const Bookmark& bookmark)
{
    QByteArray bytes;
    {
        // The block ends the stream before bytes, which it writes into, is moved away.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData(kMagic, kMagicBytes);
        out << kVersion;
        writePlace(out, bookmark.place);
        out << quint32(bookmark.page) << qint64(bookmark.keptAt);
        writeShortText(out, bookmark.excerpt);
        out << quint8(bookmark.picture.size());
        out.writeRawData(bookmark.picture.constData(), static_cast<int>(bookmark.picture.size()));
    }
    return sealed(std::move(bytes));
}

Result<Bookmark> decodeBookmark(const QByteArray& bytes)
{
    Result<QByteArray> body =
        unsealed(bytes, kMagic, QStringLiteral("このプログラムのしおりではありません"));
    if (!body)
        return body.failure();
    QDataStream in(body.value());
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(kMagicBytes);
    quint16 version = 0;
    in >> version;
    if (version != kVersion)
        return damaged(QStringLiteral("形式の版 %1 は読めません").arg(version));
    Bookmark bookmark;
    const bool placeRead = readPlace(in, bookmark.place);
    quint32 page = 0;
    qint64 keptAt = 0;
    in >> page >> keptAt;
    readShortText(in, bookmark.excerpt);
    quint8 checkBytes = 0;
    in >> checkBytes;
    bookmark.picture.resize(checkBytes);
    in.readRawData(bookmark.picture.data(), checkBytes);
    // The stream keeps its first error, so one test after the last field covers the reads before
    // it; nothing read so far has been used as a bookmark yet.
    if (!placeRead || in.status() != QDataStream::Ok)
        return damaged(QStringLiteral("途中で切れています"));
    if (!in.atEnd())
        return damaged(QStringLiteral("余分なデータがあります"));
    // A page past INT_MAX becomes -1, which isValid refuses, instead of being narrowed to some
    // other number: 4294967295 ends as Damaged.
    bookmark.page = page > quint32(INT_MAX) ? -1 : static_cast<int>(page);
    bookmark.keptAt = keptAt;
    if (!bookmark.isValid())
        return damaged(QStringLiteral("しおりの値が正しくありません"));
    return bookmark;
}

void applyBookmark(const ReadingPlace& place, GameState& state, qint16 storedProgress)
{
    place.applyTo(state);
    // The comparison is strict: with a stored progress of 5, chapter 4 becomes a replay, while
    // chapter 5 leaves ReplayMode as applyTo left it.
    if (place.chapter < storedProgress)
        state.ReplayMode = 1;
}

} // namespace lumieno
