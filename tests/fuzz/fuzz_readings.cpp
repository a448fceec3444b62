// A game's readings file with any contents, as reading aloud reads it: every
// reading it takes is a word with kana, and whatever it leaves out is told.

#include "fuzz_support.h"
#include "platform/speech/kana_text.h"
#include "platform/speech/readings_file.h"

#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ReadingsFile file =
        parseReadings(fuzz::bytesOf(data, size), QStringLiteral("dat/readings.txt"));
    if (file.readings.size() > kMaxReadings)
        std::abort();
    for (const Reading& reading : file.readings) {
        if (reading.written.isEmpty() || reading.written.size() > kMaxWrittenCharacters ||
            !isKana(reading.kana))
            std::abort();
    }
    if (!file.problem.isEmpty() && !file.problem.contains(QStringLiteral("dat/readings.txt")))
        std::abort();
    return 0;
}
