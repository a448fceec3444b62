/*
 * Passes a read's result on as it is, except that a file over the limit gets its detail reworded.
 */
#include "sound_file.h"

#include "platform/files/regular_file.h"

namespace lumieno {

Result<QByteArray> readSoundFile(const QString& path)
{
    Result<QByteArray> bytes = readRegularFile(path, soundFileNoun(), kMaxSoundFileBytes);
    if (!bytes && bytes.reason() == Failure::Reason::TooLarge) {
        Failure tooLarge = bytes.failure();
        // Bytes to MiB: 17825792 >> 20 is 17.
        tooLarge.detail = QStringLiteral("the file is over %1 MiB").arg(kMaxSoundFileBytes >> 20);
        return tooLarge;
    }
    return bytes;
}

} // namespace lumieno
