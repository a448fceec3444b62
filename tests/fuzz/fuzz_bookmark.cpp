// A bookmark's file with any contents, read as the game reads it: what it
// takes in is a bookmark the game could have kept, and it is written back the
// same.

#include "fuzz_support.h"
#include "state/bookmark_file.h"
#include "state/sealed_bytes.h"

#include <cstdlib>

using namespace lumieno;

namespace {

void readAsTheGameDoes(const QByteArray& bytes)
{
    const Result<Bookmark> read = decodeBookmark(bytes);
    if (!read) {
        if (read.reason() != Failure::Reason::Damaged || read.error().isEmpty())
            std::abort();
        return;
    }
    if (!read->isValid())
        std::abort();
    const Result<Bookmark> again = decodeBookmark(encodeBookmark(read.value()));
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
    // The same bytes sealed, so that what follows the check is reached too.
    readAsTheGameDoes(sealed(bytes));
    return 0;
}
