/*
 * Turns a ReadingFile into sealed bytes and back. Encoding writes the magic, the version, the
 * place if one is kept and the chapters with read pages, then has sealed add the check. Decoding
 * lets unsealed test the magic and check first, then reads the fields in that same order, and a
 * value out of bounds ends in a Damaged failure. A change to the order on one side needs the same
 * change on the other.
 */
#include "reading_file.h"

#include "place_stream.h"
#include "sealed_bytes.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <array>

namespace lumieno {

namespace {

constexpr char kMagic[] = "LMRD";
// The encoder writes only this version. The decoder also takes kFirstVersion, whose chapters end
// after their words, so it must know the version before it reads any pages.
constexpr quint16 kVersion = 2;
// Pages without marks.
constexpr quint16 kFirstVersion = 1;

Failure damaged(const QString& what)
{
    return failure(Failure::Reason::Damaged, what);
}

// QDataStream is big-endian by default, so writer and reader must both pass through here before
// the first number.
QDataStream& littleEndian(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

} // namespace

QByteArray encodeReadingFile(const ReadingFile& file)
{
    QByteArray bytes;
    {
        // The inner scope ends the stream, which writes into bytes, before bytes is moved into
        // sealed.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        littleEndian(out);
        out.writeRawData(kMagic, kMagicBytes);
        out << kVersion << quint8(file.place ? 1 : 0);
        if (file.place)
            writePlace(out, *file.place);
        // The count stands before the entries, so it takes a pass of its own. Both loops skip
        // chapters without words, which keeps the count equal to the entries written.
        int chapters = 0;
        for (qint16 chapter = 0; chapter < ReadPages::kChapters; ++chapter)
            chapters += file.pages.words(chapter).empty() ? 0 : 1;
        out << quint8(chapters);
        for (qint16 chapter = 0; chapter < ReadPages::kChapters; ++chapter) {
            const ReadPages::Words& words = file.pages.words(chapter);
            if (words.empty())
                continue;
            out << quint8(chapter) << quint32(words.size());
            for (const quint64 word : words)
                out << word;
            const ReadPages::Marks& marks = file.pages.marks(chapter);
            out << quint16(marks.size());
            for (const ReadPages::Mark& mark : marks) {
                out << qint32(mark.line);
                out.writeRawData(mark.digest.data(), ReadPages::kMarkBytes);
            }
        }
    }
    return sealed(std::move(bytes));
}

Result<ReadingFile> decodeReadingFile(const QByteArray& bytes)
{
    Result<QByteArray> body =
        unsealed(bytes, kMagic, QStringLiteral("このプログラムの記録ではありません"));
    if (!body)
        return body.failure();

    QByteArray copy = std::move(body).value();
    QDataStream in(&copy, QIODevice::ReadOnly);
    littleEndian(in);
    in.skipRawData(kMagicBytes);
    quint16 version = 0;
    quint8 hasPlace = 0;
    in >> version >> hasPlace;
    if (version != kVersion && version != kFirstVersion)
        return damaged(QStringLiteral("形式の版 %1 は読めません").arg(version));
    ReadingFile file;
    if (hasPlace > 1)
        return damaged(QStringLiteral("中身が壊れています"));
    if (hasPlace == 1) {
        ReadingPlace place;
        if (!readPlace(in, place))
            return damaged(QStringLiteral("途中で切れています"));
        // Must come before the place is used: for version 1 its chapter becomes an array index and
        // its digest is copied from, with no further check.
        if (!place.isValid())
            return damaged(QStringLiteral("続きの場所の値が正しくありません"));
        file.place = std::move(place);
    }
    quint8 chapters = 0;
    in >> chapters;
    if (chapters > ReadPages::kChapters)
        return damaged(QStringLiteral("章の数が正しくありません"));
    const auto bytesLeft = [&] { return copy.size() - in.device()->pos(); };
    const QString wrongPages = QStringLiteral("既読の記録が正しくありません");
    std::array<ReadPages::Words, ReadPages::kChapters> unmarked;
    for (int n = 0; n < chapters; ++n) {
        quint8 chapter = 0;
        quint32 count = 0;
        in >> chapter >> count;
        // A failed read sets a status that later reads do not clear, so one check covers both
        // numbers.
        if (in.status() != QDataStream::Ok)
            return damaged(QStringLiteral("途中で切れています"));
        // Never more memory than the file holds, nor than a chapter may take.
        if (count > ReadPages::kMaxWords || count > bytesLeft() / 8 ||
            chapter >= ReadPages::kChapters || !file.pages.words(chapter).empty() ||
            !unmarked[chapter].empty())
            return damaged(wrongPages);
        // With 20 bytes left, a count of 3 is refused above (20 / 8 = 2), so the words sized here
        // are really in the file.
        ReadPages::Words words(count);
        for (quint64& word : words)
            in >> word;
        if (version == kFirstVersion) {
            // Held apart from file.pages: at the end only the words of the place's chapter are
            // adopted, and the rest go with this array.
            unmarked[chapter] = std::move(words);
            continue;
        }
        quint16 markCount = 0;
        in >> markCount;
        if (markCount > ReadPages::kMaxMarks ||
            markCount > bytesLeft() / (4 + ReadPages::kMarkBytes))
            return damaged(wrongPages);
        ReadPages::Marks marks(markCount);
        for (ReadPages::Mark& mark : marks) {
            in >> mark.line;
            in.readRawData(mark.digest.data(), ReadPages::kMarkBytes);
        }
        if (in.status() != QDataStream::Ok)
            return damaged(QStringLiteral("途中で切れています"));
        if (!file.pages.setChapter(chapter, std::move(words), std::move(marks)))
            return damaged(wrongPages);
    }
    if (in.status() != QDataStream::Ok)
        return damaged(QStringLiteral("途中で切れています"));
    // The check at the end covers the bytes, not their layout; bytes left over mean the counts and
    // the contents disagree.
    if (!in.atEnd())
        return damaged(QStringLiteral("余分なデータがあります"));
    if (version == kFirstVersion && file.place) {
        // Only the place's digest ties any of those pages to their lines.
        const ReadingPlace& place = *file.place;
        ReadPages::Mark mark{place.line, {}};
        std::copy_n(place.digest.constData(), ReadPages::kMarkBytes, mark.digest.begin());
        file.pages.adopt(place.chapter, std::move(unmarked[static_cast<size_t>(place.chapter)]),
                         mark);
    }
    return file;
}

} // namespace lumieno
