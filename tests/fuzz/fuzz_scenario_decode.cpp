// Scenario file bytes decoded: code page 932 and UTF-8 on their own, and the
// line reader over a file of those bytes.

#include "fuzz_support.h"
#include "platform/text/cp932.h"
#include "platform/text/text_line_reader.h"

#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    int invalid = 0;
    const QString text = decodeCp932(bytes, &invalid);
    if (invalid < 0 || text.size() > bytes.size())
        std::abort();
    // Text that decoded cleanly survives a round trip through the encoder.
    if (invalid == 0 && decodeCp932(encodeCp932(text)) != text)
        std::abort();
    int invalidUtf8 = 0;
    decodeUtf8(bytes, &invalidUtf8);

    const QString path = fuzz::writeScratchFile(QStringLiteral("dat/p00"), bytes);
    TextLineReader reader;
    if (!reader.open(path).ok())
        std::abort();
    int lines = 0;
    while (!reader.atEnd()) {
        const QString line = reader.readLine();
        if (line.size() > TextLineReader::kMaxLineBytes || ++lines > bytes.size())
            std::abort();
    }
    return 0;
}
