// The reader's record beside the store with any contents, read as the game
// reads it: what it takes in is a place the game could have kept, and what
// it takes in is written back the same.

#include "fuzz_support.h"
#include "state/reading_file.h"

#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<ReadingFile> read = decodeReadingFile(fuzz::bytesOf(data, size));
    if (!read) {
        if (read.reason() != Failure::Reason::Damaged || read.error().isEmpty())
            std::abort();
        return 0;
    }
    if (read->place && !read->place->isValid())
        std::abort();
    const Result<ReadingFile> again = decodeReadingFile(encodeReadingFile(read.value()));
    if (!again || !(again.value() == read.value()))
        std::abort();
    return 0;
}
