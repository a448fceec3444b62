#pragma once

#include "platform/files/file_stamp.h"
#include "platform/host/result.h"

#include <QFile>
#include <QString>
#include <optional>

namespace lumieno {

// Reads a scenario file line by line in constant memory. A line ends at CR LF,
// or at a lone LF; the line end is not part of the line. A file that has CRs
// and no LF at all (old Macintosh line ends) has its lines end at each CR. The
// text is code page 932, or UTF-8 when the file begins with the UTF-8 byte
// order mark. A DOS end-of-file byte (0x1A) that ends the file, with or without
// a line end before it, is no part of the text, as for the Windows programs the
// files were written for; anywhere else it is a character like any other.
class TextLineReader
{
public:
    enum class Encoding
    {
        Cp932,
        Utf8,
    };

    TextLineReader() = default;

    // Opens a regular file of at most kMaxFileBytes bytes. The failure is in
    // Japanese and names the path.
    Status open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool atEnd() const;

    // The next line, decoded; invalid bytes become U+FFFD.
    QString readLine();
    // Passes the next line without decoding it, as readLine() would have
    // read it (for counting lines).
    void skipLine();
    // 1-based number of the line readLine() returned last, or skipLine() passed.
    int lineNumber() const { return m_lineNumber; }
    // Invalid bytes found in the line returned last.
    int invalidBytesInLine() const { return m_invalid; }

    // Where reading stands: the byte after the line read last, and that
    // line's number.
    struct Position
    {
        qint64 offset = 0;
        int line = 0;
        bool operator==(const Position&) const = default;
    };
    Position position() const { return {m_read, m_lineNumber}; }
    // Goes on, in the file opened just now, from a position the same file
    // gave before, as if the lines up to it had been read: the next line is
    // the one after it. A position the file cannot have given is refused.
    Status resumeAt(Position position);
    // The file as it was when it was opened, to tell whether it is still
    // the same (nothing when it could not be looked at).
    const std::optional<FileStamp>& stamp() const { return m_stamp; }

    Encoding encoding() const { return m_utf8 ? Encoding::Utf8 : Encoding::Cp932; }
    // "code page 932" or "UTF-8", for messages to the author.
    QString encodingName() const;
    // Whether the lines end in CR alone.
    bool crLineEnds() const { return m_crOnly; }
    // Read as code page 932, the file's start is valid UTF-8 with characters
    // beyond ASCII: most likely saved as UTF-8 without a byte order mark.
    bool looksLikeUtf8() const { return m_looksUtf8; }

    // A line longer than this many bytes is cut there (the rest of it is read
    // and dropped), so that a damaged file cannot take unbounded memory.
    static constexpr qint64 kMaxLineBytes = 64 * 1024;
    bool lineWasCut() const { return m_cut; }
    // A larger file is refused when it is opened, and no more than this is
    // ever read of a file that grows while it is read. A real chapter is a few
    // tens of kilobytes.
    static constexpr qint64 kMaxFileBytes = 128 * 1024 * 1024;

private:
    qint64 readPart(char* into, qint64 room);
    // Reads up to the line end (included) and drops what it read; whether
    // there was anything.
    bool dropToLineEnd();

    QFile m_file;
    bool m_utf8 = false;
    bool m_crOnly = false;
    bool m_looksUtf8 = false;
    int m_lineNumber = 0;
    int m_invalid = 0;
    bool m_cut = false;
    qint64 m_read = 0;
    // Where the text ends: before a closing end-of-file byte, else at the limit.
    qint64 m_end = kMaxFileBytes;
    qint64 m_start = 0; // after a byte order mark
    std::optional<FileStamp> m_stamp;
};

} // namespace lumieno
