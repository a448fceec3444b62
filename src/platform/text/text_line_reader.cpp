#include "text_line_reader.h"

#include "cp932.h"
#include "platform/files/regular_file.h"

#include <QByteArray>
#include <algorithm>

namespace lumieno {

// Line ends: CR LF and a lone LF end a line. A CR that is not followed by LF
// is an ordinary character and stays in the line, also at the very end of the
// file: the scenario files are written with CR LF, and a stray CR says nothing
// certain about where a line was meant to end. Only a file whose start holds
// CRs and not a single LF is taken to be written with CR line ends.

namespace {

const QString kNoun = QStringLiteral("シナリオファイル");
constexpr char kDosEndOfFile = '\x1A';
constexpr qint64 kTailBytes = 4096;
// How much of the file's start is looked at to tell its line ends.
constexpr qint64 kSniffBytes = 64 * 1024;

} // namespace

Status TextLineReader::open(const QString& path)
{
    close();
    if (Status opened = openRegularFile(m_file, path, kNoun); !opened)
        return opened;
    m_stamp = stampOfOpenFile(m_file.handle());
    if (m_file.size() > kMaxFileBytes) {
        m_file.close();
        return failure(Failure::Reason::TooLarge,
                       QStringLiteral("%1が大きすぎます（%2 MB まで）: %3")
                           .arg(kNoun)
                           .arg(kMaxFileBytes / (1024 * 1024))
                           .arg(path));
    }
    // The end-of-file bytes that close the file (an editor may pad with more
    // than one), looked for in its last few kilobytes.
    const qint64 size = m_file.size();
    const qint64 tail = std::min<qint64>(size, kTailBytes);
    if (tail > 0 && m_file.seek(size - tail)) {
        const QByteArray last = m_file.read(tail);
        qsizetype end = last.size();
        while (end > 0 && last[end - 1] == kDosEndOfFile)
            --end;
        if (last.size() == tail && end < tail)
            m_end = size - tail + end;
        m_file.seek(0);
    }
    const QByteArray head = m_file.peek(kSniffBytes);
    m_crOnly = head.contains('\r') && !head.contains('\n');
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_utf8 = true;
        m_file.skip(3);
        m_read = 3;
        m_start = 3;
    } else if (std::any_of(head.begin(), head.end(), [](char c) { return c & 0x80; })) {
        // A character cut off where the look ends does not count against it:
        // the last character of a full look is left out.
        qsizetype end = head.size();
        if (end == kSniffBytes) {
            while (end > 0 && head.size() - end < 4 && (uchar(head[end - 1]) & 0xC0) == 0x80)
                --end;
            if (end > 0 && (uchar(head[end - 1]) & 0x80))
                --end;
        }
        int invalid = 0;
        decodeUtf8(QByteArrayView(head).first(end), &invalid);
        m_looksUtf8 = invalid == 0;
    }
    return {};
}

void TextLineReader::close()
{
    m_file.close();
    m_utf8 = false;
    m_crOnly = false;
    m_looksUtf8 = false;
    m_lineNumber = 0;
    m_invalid = 0;
    m_cut = false;
    m_read = 0;
    m_end = kMaxFileBytes;
    m_start = 0;
    m_stamp.reset();
}

Status TextLineReader::resumeAt(Position position)
{
    if (!m_file.isOpen() || position.offset < m_start || position.offset > m_end ||
        position.offset > m_file.size() || position.line < 0 || !m_file.seek(position.offset))
        return failure(Failure::Reason::Invalid,
                       QStringLiteral("%1の読む位置が不正です: %2").arg(kNoun, m_file.fileName()));
    m_read = position.offset;
    m_lineNumber = position.line;
    m_invalid = 0;
    m_cut = false;
    return {};
}

QString TextLineReader::encodingName() const
{
    return m_utf8 ? QStringLiteral("UTF-8") : QStringLiteral("code page 932");
}

bool TextLineReader::atEnd() const
{
    return !m_file.isOpen() || m_read >= m_end || m_file.atEnd();
}

qint64 TextLineReader::readPart(char* into, qint64 room)
{
    // Up to the line end (included) or room - 1 bytes, never past the end.
    room = std::min(room, m_end - m_read + 1);
    if (room < 2)
        return 0;
    qint64 got = 0;
    if (m_crOnly) {
        while (got < room - 1 && m_file.getChar(into + got)) {
            if (into[got++] == '\r')
                break;
        }
    } else {
        got = std::max<qint64>(m_file.readLine(into, room), 0);
    }
    m_read += got;
    return got;
}

QString TextLineReader::readLine()
{
    m_invalid = 0;
    m_cut = false;
    if (atEnd())
        return QString();

    const char lineEnd = m_crOnly ? '\r' : '\n';
    // The file's own buffer does the reading; the line is gathered in small
    // steps and never held beyond the limit plus its line end.
    constexpr qint64 kKeep = kMaxLineBytes + 2;
    QByteArray line;
    char chunk[4096];
    bool ended = false;
    while (!ended && line.size() < kKeep) {
        const qint64 room = std::min<qint64>(sizeof chunk, kKeep - line.size() + 1);
        const qint64 got = readPart(chunk, room);
        if (got <= 0)
            break;
        line.append(chunk, got);
        ended = chunk[got - 1] == lineEnd;
    }
    if (ended) {
        line.chop(1);
        if (!m_crOnly && line.endsWith('\r'))
            line.chop(1);
    }
    if (line.size() > kMaxLineBytes) {
        m_cut = true;
        line.truncate(kMaxLineBytes);
    }
    // The rest of a cut line is read and dropped.
    if (!ended && dropToLineEnd())
        m_cut = true;

    ++m_lineNumber;
    return m_utf8 ? decodeUtf8(line, &m_invalid) : decodeCp932(line, &m_invalid);
}

void TextLineReader::skipLine()
{
    m_invalid = 0;
    m_cut = false;
    if (atEnd())
        return;
    dropToLineEnd();
    ++m_lineNumber;
}

bool TextLineReader::dropToLineEnd()
{
    const char lineEnd = m_crOnly ? '\r' : '\n';
    char chunk[4096];
    bool dropped = false;
    for (;;) {
        const qint64 got = readPart(chunk, sizeof chunk);
        if (got <= 0)
            return dropped;
        dropped = true;
        if (chunk[got - 1] == lineEnd)
            return true;
    }
}

} // namespace lumieno
