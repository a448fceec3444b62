/*
 * Keeps a growable bit vector per chapter, with line n at bit n - 1, and tests, sets, hands out
 * and replaces those bits. Bits past a vector's end count as unread. Both mark and setWords leave
 * the last word non-zero, which the defaulted equality needs: two sets with the same pages must
 * have vectors of the same length.
 */
#include "read_pages.h"

namespace lumieno {

namespace {

const ReadPages::Words kNone;

} // namespace

bool ReadPages::inRange(qint16 chapter, int line)
{
    return chapter >= 0 && chapter < kChapters && line >= 1 && line <= kMaxLine;
}

bool ReadPages::contains(qint16 chapter, int line) const
{
    if (!inRange(chapter, line))
        return false;
    const Words& words = m_chapters[static_cast<size_t>(chapter)];
    const auto bit = static_cast<size_t>(line - 1);
    return bit / 64 < words.size() && (words[bit / 64] >> (bit % 64) & 1U) != 0;
}

bool ReadPages::mark(qint16 chapter, int line)
{
    if (!inRange(chapter, line) || contains(chapter, line))
        return false;
    Words& words = m_chapters[static_cast<size_t>(chapter)];
    const auto bit = static_cast<size_t>(line - 1);
    if (words.size() <= bit / 64) {
        // Grown to the word needed, and no further: a chapter read to its
        // end takes exactly the bits of its lines.
        words.reserve(bit / 64 + 1);
        words.resize(bit / 64 + 1, 0);
    }
    words[bit / 64] |= quint64{1} << (bit % 64);
    return true;
}

const ReadPages::Words& ReadPages::words(qint16 chapter) const
{
    if (chapter < 0 || chapter >= kChapters)
        return kNone;
    return m_chapters[static_cast<size_t>(chapter)];
}

bool ReadPages::setWords(qint16 chapter, Words words)
{
    if (chapter < 0 || chapter >= kChapters || static_cast<qsizetype>(words.size()) > kMaxWords)
        return false;
    // A chapter given as zeros only ends up empty, so the file encoder skips it like one never
    // read.
    while (!words.empty() && words.back() == 0)
        words.pop_back();
    words.shrink_to_fit();
    m_chapters[static_cast<size_t>(chapter)] = std::move(words);
    return true;
}

qsizetype ReadPages::memoryBytes() const
{
    qsizetype bytes = sizeof(*this);
    for (const Words& words : m_chapters)
        bytes += static_cast<qsizetype>(words.capacity() * sizeof(quint64));
    return bytes;
}

} // namespace lumieno
