#pragma once

#include <QFile>
#include <QString>

namespace lumieno {

// Reads a scenario file line by line in constant memory. A line ends at CR LF,
// or at a lone LF; the line end is not part of the line. The text is code page
// 932, or UTF-8 when the file begins with the UTF-8 byte order mark.
class TextLineReader
{
public:
    TextLineReader() = default;

    // Returns false and sets *error (Japanese, naming the path) when the file
    // cannot be opened.
    bool open(const QString& path, QString* error);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool atEnd() const;

    // The next line, decoded; invalid bytes become U+FFFD.
    QString readLine();
    // 1-based number of the line readLine() returned last.
    int lineNumber() const { return m_lineNumber; }
    // Invalid bytes found in the line returned last.
    int invalidBytesInLine() const { return m_invalid; }

    // A line longer than this many bytes is cut there (the rest of it is read
    // and dropped), so that a damaged file cannot take unbounded memory.
    static constexpr qint64 kMaxLineBytes = 64 * 1024;
    bool lineWasCut() const { return m_cut; }

private:
    QFile m_file;
    bool m_utf8 = false;
    int m_lineNumber = 0;
    int m_invalid = 0;
    bool m_cut = false;
};

} // namespace lumieno
