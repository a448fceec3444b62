/*
 * Keeps the pages read in each chapter as a row of bits beside a short list of digest marks, and
 * changes the two together so that the last mark stands at or after the last page. Reading grows
 * both through mark, and keepMarked cuts both back to the marks that still hold. A chapter set
 * whole goes through the checks of setChapter, which is also the last step of adopt.
 */
#include "read_pages.h"

#include <algorithm>
#include <bit>

namespace lumieno {

namespace {

const ReadPages::Words kNoWords;
const ReadPages::Marks kNoMarks;

// The words never end in a zero word, so equal sets of pages compare equal and an empty vector
// means no pages.
void trim(ReadPages::Words& words)
{
    while (!words.empty() && words.back() == 0)
        words.pop_back();
    words.shrink_to_fit();
}

// The line of the last page in the words, 0 for none.
int lastLineOf(const ReadPages::Words& words)
{
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        // With two words and only the lowest bit of the second set, this gives 1 * 64 + 64 - 63 =
        // 65, the line of that bit.
        if (*word != 0)
            return static_cast<int>(words.rend() - word - 1) * 64 + 64 - std::countl_zero(*word);
    }
    return 0;
}

} // namespace

bool ReadPages::inRange(qint16 chapter, int line)
{
    return chapter >= 0 && chapter < kChapters && line >= 1 && line <= kMaxLine;
}

bool ReadPages::contains(qint16 chapter, int line) const
{
    if (!inRange(chapter, line))
        return false;
    const Words& words = m_chapters[static_cast<size_t>(chapter)].words;
    const auto bit = static_cast<size_t>(line - 1);
    return bit / 64 < words.size() && (words[bit / 64] >> (bit % 64) & 1U) != 0;
}

bool ReadPages::mark(qint16 chapter, int line, QByteArrayView digest)
{
    if (!inRange(chapter, line) || digest.size() < kMarkBytes || contains(chapter, line))
        return false;
    Chapter& read = m_chapters[static_cast<size_t>(chapter)];
    const auto bit = static_cast<size_t>(line - 1);
    if (read.words.size() <= bit / 64) {
        // Grown to the word needed, and no further: a chapter read to its
        // end takes exactly the bits of its lines.
        read.words.reserve(bit / 64 + 1);
        read.words.resize(bit / 64 + 1, 0);
    }
    read.words[bit / 64] |= quint64{1} << (bit % 64);

    // A page before the last mark is vouched for by it already.
    if (!read.marks.empty() && line < read.marks.back().line)
        return true;
    Mark kept{line, {}};
    std::copy_n(digest.data(), kMarkBytes, kept.digest.begin());
    if (!read.marks.empty() && stretchOf(read.marks.back().line) == stretchOf(line)) {
        read.marks.back() = kept;
    } else {
        read.marks.reserve(read.marks.size() + 1);
        read.marks.push_back(kept);
    }
    return true;
}

bool ReadPages::keepMarked(qint16 chapter, qsizetype count)
{
    if (chapter < 0 || chapter >= kChapters)
        return false;
    Chapter& read = m_chapters[static_cast<size_t>(chapter)];
    if (count >= static_cast<qsizetype>(read.marks.size()))
        return false;
    if (count <= 0) {
        read = {};
        return true;
    }
    read.marks.resize(static_cast<size_t>(count));
    read.marks.shrink_to_fit();
    // The pages after the last mark kept have nothing left to vouch for them.
    clipTo(read.words, read.marks.back().line);
    return true;
}

void ReadPages::clipTo(Words& words, int line)
{
    const auto lastBit = static_cast<size_t>(line - 1);
    if (words.size() > lastBit / 64) {
        words.resize(lastBit / 64 + 1);
        if (lastBit % 64 != 63)
            words.back() &= (quint64{1} << (lastBit % 64 + 1)) - 1;
    }
    trim(words);
}

bool ReadPages::adopt(qint16 chapter, Words words, const Mark& mark)
{
    if (mark.line < 1 || mark.line > kMaxLine || static_cast<qsizetype>(words.size()) > kMaxWords)
        return false;
    clipTo(words, mark.line);
    return !words.empty() && setChapter(chapter, std::move(words), {mark});
}

const ReadPages::Words& ReadPages::words(qint16 chapter) const
{
    if (chapter < 0 || chapter >= kChapters)
        return kNoWords;
    return m_chapters[static_cast<size_t>(chapter)].words;
}

const ReadPages::Marks& ReadPages::marks(qint16 chapter) const
{
    if (chapter < 0 || chapter >= kChapters)
        return kNoMarks;
    return m_chapters[static_cast<size_t>(chapter)].marks;
}

bool ReadPages::setChapter(qint16 chapter, Words words, Marks marks)
{
    if (chapter < 0 || chapter >= kChapters || static_cast<qsizetype>(words.size()) > kMaxWords ||
        static_cast<qsizetype>(marks.size()) > kMaxMarks)
        return false;
    // Trimmed first, so that words holding only zeros count as no pages in the check that follows.
    trim(words);
    if (words.empty() != marks.empty())
        return false;
    for (size_t n = 0; n < marks.size(); ++n) {
        const int line = marks[n].line;
        // A strictly rising stretch gives both the order and the one mark a stretch: 512 then 513
        // passes, 513 then 600 does not.
        if (line < 1 || line > kMaxLine ||
            (n > 0 && stretchOf(line) <= stretchOf(marks[n - 1].line)))
            return false;
    }
    if (!marks.empty() && lastLineOf(words) > marks.back().line)
        return false;
    marks.shrink_to_fit();
    m_chapters[static_cast<size_t>(chapter)] = {std::move(words), std::move(marks)};
    return true;
}

qsizetype ReadPages::memoryBytes() const
{
    qsizetype bytes = sizeof(*this);
    for (const Chapter& read : m_chapters) {
        // Capacity rather than size, since that is what the vectors have allocated.
        bytes += static_cast<qsizetype>(read.words.capacity() * sizeof(quint64));
        bytes += static_cast<qsizetype>(read.marks.capacity() * sizeof(Mark));
    }
    return bytes;
}

} // namespace lumieno
