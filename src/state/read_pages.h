#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

namespace lumieno {

// Which pages of each chapter the reader has read, by the line they stand on:
// one bit a line of the chapter, up to its last page read, so that a chapter
// of 100,000 lines costs at most 12.5 KB. Pages after kMaxLine are never
// remembered (they always count as unread).
class ReadPages
{
public:
    static constexpr int kChapters = 6;
    static constexpr int kMaxLine = 1 << 20;
    using Words = std::vector<quint64>;

    bool contains(qint16 chapter, int line) const;
    // True when the page was not read before.
    bool mark(qint16 chapter, int line);
    void clear() { m_chapters = {}; }

    // The bits of one chapter, line 1 in the lowest bit of the first word;
    // no empty words at the end.
    const Words& words(qint16 chapter) const;
    // Sets them whole (as read back from a file); false, and nothing set,
    // for a chapter outside 0 to 5 or more words than kMaxLine needs.
    bool setWords(qint16 chapter, Words words);
    static constexpr qsizetype kMaxWords = kMaxLine / 64;

    // The memory the set holds, its own size included.
    qsizetype memoryBytes() const;

    bool operator==(const ReadPages&) const = default;

private:
    static bool inRange(qint16 chapter, int line);

    std::array<Words, kChapters> m_chapters{};
};

} // namespace lumieno
