// Any page text read as kana, with a game's readings and numbers among it:
// MeCab never stops the program (it ends the process on an inconsistent
// lattice), and what comes out is only what a voice can say.

#include "fuzz_support.h"
#include "platform/speech/kana_reading.h"
#include "platform/speech/kana_text.h"
#include "platform/text/cp932.h"

#include <cstdlib>
#include <memory>

using namespace lumieno;

namespace {

std::unique_ptr<KanaReading> g_reading;

bool sayable(QChar c)
{
    static const QString kPauses = QStringLiteral("、。！？");
    const char16_t u = c.unicode();
    return isKana(QStringView(&c, 1)) || kPauses.contains(c) || (u >= u'0' && u <= u'9') ||
           (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    Result<std::unique_ptr<KanaReading>> loaded = KanaReading::load();
    if (!loaded)
        std::abort();
    g_reading = std::move(loaded.value());
    g_reading->setReadings({{QStringLiteral("源三"), QStringLiteral("ゲンゾウ")},
                            {QStringLiteral("汐見町"), QStringLiteral("シオミチョウ")},
                            {QStringLiteral("汐見"), QStringLiteral("シオミ")},
                            {QStringLiteral("A"), QStringLiteral("エー")},
                            {QStringLiteral("　"), QStringLiteral("ア")}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the scenario's encoding, as a page comes from
    // a file in code page 932 or UTF-8.
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    const QString text = data[0] % 2 == 0 ? decodeCp932(bytes) : decodeUtf8(bytes);
    const QString reading = g_reading->read(text);
    for (const QChar c : reading) {
        if (!sayable(c))
            std::abort();
    }
    return 0;
}
