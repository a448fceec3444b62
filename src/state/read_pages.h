#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <vector>

namespace lumieno {

// Which pages of each chapter the reader has read, by the line they stand on,
// tied to what the chapter's lines held when they were read.
//
// The pages are one bit a line of the chapter, up to its last page read. What
// the lines held is kept in marks: the digest of the chapter's lines from the
// first up to a line read (LineDigest, its first kMarkBytes bytes), at most one
// in each stretch of kStretchLines lines, at the last page read in it, and one
// at or after the last page read of all. A mark vouches for every page up to
// its line, since a digest of the lines up to it matches only if none of them
// changed. When the chapter is read again its file is checked against the
// marks in order (LinesCheck): the pages up to the last mark that still
// matches stay read, and the rest are forgotten (keepMarked), so a page never
// read, or one that stands where other lines stood, is never taken for read.
// A mark a stretch rather than a mark a page: a digest for every page (8
// bytes against a bit a line) would make the record, written whole at every
// page that waits, many times larger; a stretch costs a change at most the
// pages of the 511 lines before it.
//
// A chapter of 100,000 lines read whole takes about 15 KB, in memory and in
// its file. Pages after kMaxLine are never remembered (they always count as
// unread).
class ReadPages
{
public:
    static constexpr int kChapters = 6;
    static constexpr int kMaxLine = 1 << 20;
    static constexpr int kStretchLines = 512;
    static constexpr qsizetype kMarkBytes = 8;
    using Words = std::vector<quint64>;

    struct Mark
    {
        qint32 line = 0;
        std::array<char, kMarkBytes> digest{};

        QByteArrayView digestView() const { return {digest.data(), kMarkBytes}; }
        bool operator==(const Mark&) const = default;
    };
    using Marks = std::vector<Mark>;

    bool contains(qint16 chapter, int line) const;
    // The page on the line is read, with digest the digest of the chapter's
    // lines up to it (at least kMarkBytes bytes). True when the page was not
    // read before.
    bool mark(qint16 chapter, int line, QByteArrayView digest);
    // Keeps the first count marks of the chapter and the pages up to the
    // last of them, and forgets the rest (all of the chapter for none).
    // True when anything was forgotten.
    bool keepMarked(qint16 chapter, qsizetype count);
    void clear() { m_chapters = {}; }

    // The bits of one chapter, line 1 in the lowest bit of the first word;
    // no empty words at the end.
    const Words& words(qint16 chapter) const;
    // Its marks, by their lines from the first.
    const Marks& marks(qint16 chapter) const;
    // Sets a chapter whole (as read back from a file); false, and nothing
    // set, for a chapter outside 0 to 5 or one that does not hold together:
    // more words than kMaxLine needs, pages without a mark at or after the
    // last of them, marks without pages, marks out of order, past kMaxLine
    // or two in one stretch.
    bool setChapter(qint16 chapter, Words words, Marks marks);
    // Sets the pages of a chapter up to the mark's line, which alone vouches
    // for them (pages kept without marks, in a record of an earlier kind);
    // false, and nothing set, where no page is left or the mark lies outside
    // the lines.
    bool adopt(qint16 chapter, Words words, const Mark& mark);
    static constexpr qsizetype kMaxWords = kMaxLine / 64;
    static constexpr qsizetype kMaxMarks = kMaxLine / kStretchLines;

    // The memory the set holds, its own size included.
    qsizetype memoryBytes() const;

    bool operator==(const ReadPages&) const = default;

private:
    struct Chapter
    {
        Words words;
        Marks marks;
        bool operator==(const Chapter&) const = default;
    };
    static bool inRange(qint16 chapter, int line);
    // Forgets the pages after the line.
    static void clipTo(Words& words, int line);
    static int stretchOf(int line) { return (line - 1) / kStretchLines; }

    std::array<Chapter, kChapters> m_chapters{};
};

} // namespace lumieno
