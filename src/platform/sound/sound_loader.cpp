/*
 * Chains reading and decoding; a failed read returns its own failure and nothing is decoded.
 */
#include "sound_loader.h"

#include "sound_decoder.h"
#include "sound_file.h"

namespace lumieno {

Result<SoundClip> loadSound(const QString& path)
{
    const Result<QByteArray> file = readSoundFile(path);
    if (!file)
        return file.failure();
    return decodeSound(file.value(), path);
}

} // namespace lumieno
