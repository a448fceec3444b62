// The reader's record beside the store with any contents, of this version or
// of the first, read as the game reads it: what it takes in is a place the
// game could have kept and pages read that their marks vouch for, and what it
// takes in is written back the same.

#include "fuzz_support.h"
#include "state/reading_file.h"

#include <QCryptographicHash>

#include <cstdlib>

using namespace lumieno;

namespace {

// Every page of a chapter lies at or before its last mark, and the marks
// stand in order, one a stretch of lines.
bool holdsTogether(const ReadPages& pages)
{
    for (qint16 chapter = 0; chapter < ReadPages::kChapters; ++chapter) {
        const ReadPages::Words& words = pages.words(chapter);
        const ReadPages::Marks& marks = pages.marks(chapter);
        if (words.empty() != marks.empty() || (!words.empty() && words.back() == 0))
            return false;
        if (marks.empty())
            continue;
        const int lastLine = static_cast<int>(words.size()) * 64;
        for (int line = marks.back().line + 1; line <= lastLine; ++line) {
            if (pages.contains(chapter, line))
                return false;
        }
        for (size_t n = 1; n < marks.size(); ++n) {
            if ((marks[n].line - 1) / ReadPages::kStretchLines <=
                (marks[n - 1].line - 1) / ReadPages::kStretchLines)
                return false;
        }
    }
    return true;
}

void readAsTheGameDoes(const QByteArray& bytes)
{
    const Result<ReadingFile> read = decodeReadingFile(bytes);
    if (!read) {
        if (read.reason() != Failure::Reason::Damaged || read.error().isEmpty())
            std::abort();
        return;
    }
    if (read->place && !read->place->isValid())
        std::abort();
    if (!holdsTogether(read->pages))
        std::abort();
    const Result<ReadingFile> again = decodeReadingFile(encodeReadingFile(read.value()));
    if (!again || !(again.value() == read.value()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    readAsTheGameDoes(bytes);
    // The same bytes with a check of their own after them, so that what
    // follows the check is reached as well.
    readAsTheGameDoes(bytes +
                      QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).first(8));
    return 0;
}
