#pragma once

#include "reading_file.h"

#include <QString>
#include <functional>
#include <optional>

namespace lumieno {

// The reader's record of one game, kept in a file of its own beside the
// game's store (see ReadingFile): the place the reader stopped at, and the
// pages read. The file is read at the first use, only if it is a regular
// file, and never more than kMaxReadingFileBytes of it; every change is
// written at once, the whole file in one atomic write (writeFileAtomically),
// so that a kill, a crash or a power cut leaves the record as the last write
// left it.
//
// What a write cut short left beside the file is removed when the record is
// first read (one player writes a game's record at a time). A damaged file
// (or one too large) is set aside as <file>.bad and the
// record starts empty; whatever stands at the name that is no regular file
// is left alone and nothing is written. Each kind of problem is told once
// through the problem handler, in the player's words, naming the file; the
// reader plays on with what is held in memory.
class ReadingRecord
{
public:
    explicit ReadingRecord(QString path);

    QString path() const { return m_path; }
    void setProblemHandler(std::function<void(const QString& message)> handler)
    {
        m_onProblem = std::move(handler);
    }

    std::optional<ReadingPlace> place();
    bool isRead(qint16 chapter, int line);
    const ReadPages& pages();

    // A page typed out whole before the reader: read from now on, tied to
    // digest, the digest of the chapter's lines up to it (LineDigest). Kept
    // in memory, and written with the next place.
    void pageRead(qint16 chapter, int line, const QByteArray& digest);
    // The chapter's file gives only the first count of its marks now
    // (ReadPages::keepMarked): the pages after the last of them are
    // forgotten. Kept in memory, and written with the next place.
    void keepMarked(qint16 chapter, qsizetype count);
    // A page waits for the reader: it is the reader's place, and read unless
    // it only went by (skipped), tied to the place's digest. Written at once,
    // unless nothing changed.
    void pageWaits(const ReadingPlace& place, bool read = true);
    // No place is kept any more (the chapter ended, or the reader chose to
    // start it afresh). Written at once, if anything changed.
    void dropPlace();

    // How many times the file has been written.
    int writeCount() const { return m_writes; }

    static inline const QString kNoun = QStringLiteral("続きと既読の記録");

private:
    void load();
    void save();
    void tell(int kind, const QString& message);

    QString m_path;
    std::function<void(const QString&)> m_onProblem;
    bool m_loaded = false;
    // Something other than a file of ours stands at the name: never written.
    bool m_keepOff = false;
    ReadingFile m_file;
    bool m_unsaved = false; // pages read since the last write
    int m_writes = 0;
    int m_told = 0; // the kinds of problem told, as bits
};

// The record's file lies beside the game's store, named after it:
// lumieno.reading beside lumieno.ini.
inline constexpr QStringView kReadingRecordSuffix = u".reading";

} // namespace lumieno
