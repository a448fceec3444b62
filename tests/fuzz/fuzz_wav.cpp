// A sound file with any contents read as the player reads it: the header
// checked, then the clip loaded. Whatever it holds, the answer is a clip whose
// fields agree and whose data is within the limit, or a refusal that says why.

#include "fuzz_support.h"
#include "platform/wav_info.h"

#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("snd/se.wav"), fuzz::bytesOf(data, size));
    const Result<WavInfo> info = readWavInfo(path);
    const Result<WavClip> clip = loadWavClip(path);
    if (info.ok() != clip.ok())
        std::abort();
    if (!info) {
        if (info.error().isEmpty() || info.failure().detail.isEmpty())
            std::abort();
        return 0;
    }
    const WavFormat& format = info->format;
    if (format.channels < 1 || format.channels > 8 || format.blockAlign < 1 ||
        format.sampleRate < 1000 || info->dataBytes > kMaxWavDataBytes ||
        info->dataBytes % format.blockAlign != 0 ||
        info->dataOffset + info->dataBytes > qint64(size))
        std::abort();
    if (clip->data.size() != info->dataBytes || info->durationMs < 0)
        std::abort();
    return 0;
}
