#include "text_line_reader.h"

#include "cp932.h"

#include <QByteArray>
#include <QFileInfo>

namespace lumieno {

// Line ends: CR LF and a lone LF end a line. A CR that is not followed by LF
// is an ordinary character and stays in the line, also at the very end of the
// file: the scenario files are written with CR LF, and a stray CR says nothing
// certain about where a line was meant to end.

bool TextLineReader::open(const QString& path, QString* error)
{
    close();
    m_file.setFileName(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("シナリオファイルが見つかりません: %1").arg(path);
        return false;
    }
    if (info.isDir() || !m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("シナリオファイルを開けません: %1").arg(path);
        return false;
    }
    if (m_file.peek(3) == QByteArrayView("\xEF\xBB\xBF")) {
        m_utf8 = true;
        m_file.skip(3);
    }
    return true;
}

void TextLineReader::close()
{
    m_file.close();
    m_utf8 = false;
    m_lineNumber = 0;
    m_invalid = 0;
    m_cut = false;
}

bool TextLineReader::atEnd() const
{
    return !m_file.isOpen() || m_file.atEnd();
}

QString TextLineReader::readLine()
{
    m_invalid = 0;
    m_cut = false;
    if (atEnd())
        return QString();

    // The file's own buffer does the reading; the line is gathered in small
    // steps and never held beyond the limit plus its CR LF.
    constexpr qint64 kKeep = kMaxLineBytes + 2;
    QByteArray line;
    char chunk[4096];
    bool ended = false;
    while (!ended && line.size() < kKeep) {
        const qint64 room = std::min<qint64>(sizeof chunk, kKeep - line.size() + 1);
        const qint64 got = m_file.readLine(chunk, room);
        if (got <= 0)
            break;
        line.append(chunk, got);
        ended = chunk[got - 1] == '\n';
    }
    if (ended) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (line.size() > kMaxLineBytes) {
        m_cut = true;
        line.truncate(kMaxLineBytes);
    }
    // The rest of a cut line is read and dropped.
    while (!ended) {
        const qint64 got = m_file.readLine(chunk, sizeof chunk);
        if (got <= 0)
            break;
        m_cut = true;
        ended = chunk[got - 1] == '\n';
    }

    ++m_lineNumber;
    return m_utf8 ? decodeUtf8(line, &m_invalid) : decodeCp932(line, &m_invalid);
}

} // namespace lumieno
