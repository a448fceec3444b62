// A sound file with any contents read as the player reads it: its bytes read
// by the program's own file rules, then decoded as the sound module decodes
// them, every format and codec the decoder knows included. Whatever it holds,
// the answer is a clip whose fields agree and whose samples are within the
// limit, or a refusal that names the file and says why.

#include "fuzz_support.h"
#include "platform/sound/sound_decoder.h"
#include "platform/sound/sound_file.h"
#include "platform/sound/sound_loader.h"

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
    const QString path = fuzz::writeScratchFile(QStringLiteral("snd/se.wav"), bytes);
    const Result<SoundClip> clip = loadSound(path);
    // The bytes decode the same, read from the file or handed over.
    const Result<SoundClip> handed = decodeSound(bytes, path);
    if (clip.ok() != handed.ok() || (clip.ok() && clip->samples != handed->samples))
        std::abort();
    if (!clip) {
        if (!clip.error().endsWith(path) || clip.failure().detail.isEmpty())
            std::abort();
        return 0;
    }
    const qint64 frameBytes = qint64(clip->channels) * clip->bytesPerSample();
    if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate < 1000 ||
        clip->sampleRate > 384000 || clip->samples.isEmpty() ||
        clip->samples.size() > kMaxSoundSampleBytes || clip->samples.size() % frameBytes != 0)
        std::abort();
    if (clip->durationMs != int((clip->frames() * 1000 + clip->sampleRate / 2) / clip->sampleRate))
        std::abort();
    return 0;
}
