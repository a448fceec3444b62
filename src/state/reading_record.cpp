#include "reading_record.h"

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace lumieno {

namespace {

// The kinds of problem, each told once.
enum Problem
{
    Damaged = 1,
    LeftAlone = 2,
    CannotSave = 4,
};

} // namespace

ReadingRecord::ReadingRecord(QString path) : m_path(std::move(path)) {}

void ReadingRecord::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // A write cut short by a kill left its part file; the record itself is
    // the last write that was whole.
    removeLeftParts(m_path);
    const Result<QByteArray> bytes = readRegularFile(m_path, kNoun, kMaxReadingFileBytes);
    if (!bytes) {
        switch (bytes.reason()) {
        case Failure::Reason::Missing:
            return;
        case Failure::Reason::TooLarge:
            break;
        default:
            // Not ours to read or to replace.
            m_keepOff = true;
            tell(LeftAlone,
                 bytes.error() + QStringLiteral("\n続きの場所と既読のページは記録しません。"));
            return;
        }
    }
    const Result<ReadingFile> decoded =
        bytes
            ? decodeReadingFile(bytes.value())
            : Result<ReadingFile>(failure(
                  Failure::Reason::TooLarge,
                  QStringLiteral("大きすぎます（%1 KiB まで）").arg(kMaxReadingFileBytes / 1024)));
    if (decoded) {
        m_file = decoded.value();
        return;
    }
    // The reader's file is kept as it was, under another name; the record
    // starts afresh.
    const Result<QString> aside = setFileAside(m_path);
    if (!aside)
        m_keepOff = true;
    tell(Damaged, QStringLiteral("%1が壊れていたため、使いません（%2）: %3\n")
                          .arg(kNoun, decoded.error(), m_path) +
                      (aside ? QStringLiteral("元のファイルは %1 に移しました。").arg(aside.value())
                             : QStringLiteral("元のファイルを移せないため、記録しません。")));
}

std::optional<ReadingPlace> ReadingRecord::place()
{
    load();
    return m_file.place;
}

bool ReadingRecord::isRead(qint16 chapter, int line)
{
    load();
    return m_file.pages.contains(chapter, line);
}

const ReadPages& ReadingRecord::pages()
{
    load();
    return m_file.pages;
}

void ReadingRecord::pageRead(qint16 chapter, int line, const QByteArray& digest)
{
    load();
    if (m_file.pages.mark(chapter, line, digest))
        m_unsaved = true;
}

void ReadingRecord::keepMarked(qint16 chapter, qsizetype count)
{
    load();
    if (m_file.pages.keepMarked(chapter, count))
        m_unsaved = true;
}

void ReadingRecord::pageWaits(const ReadingPlace& place, bool read)
{
    load();
    const bool newPage = read && m_file.pages.mark(place.chapter, place.line, place.digest);
    // A state the program itself never makes (a game state set by hand) is
    // no place to go on from, and would make the whole file unreadable.
    const std::optional<ReadingPlace> kept =
        place.isValid() ? std::optional<ReadingPlace>(place) : std::nullopt;
    if (!newPage && !m_unsaved && m_file.place == kept)
        return;
    m_file.place = kept;
    save();
}

void ReadingRecord::dropPlace()
{
    load();
    if (!m_file.place && !m_unsaved)
        return;
    m_file.place.reset();
    save();
}

void ReadingRecord::save()
{
    m_unsaved = false;
    if (m_keepOff)
        return;
    ++m_writes;
    if (const Status written = writeFileAtomically(m_path, encodeReadingFile(m_file), kNoun);
        !written)
        tell(CannotSave, written.error());
}

void ReadingRecord::tell(int kind, const QString& message)
{
    if ((m_told & kind) != 0)
        return;
    m_told |= kind;
    if (m_onProblem)
        m_onProblem(message);
}

} // namespace lumieno
