#include "wav_info.h"

#include <QFile>
#include <QtEndian>

namespace lumieno {

namespace {

// Skips a chunk's remaining bytes; nothing to skip is no failure (a plain
// 16-byte "fmt " chunk has no rest).
bool skipBytes(QFile& file, qint64 count)
{
    return count == 0 || file.skip(count) == count;
}

} // namespace

WavInfo readWavInfo(const QString& path)
{
    // Walks the RIFF chunks for "fmt " and "data"; the length is the data size
    // over the byte rate. Anything that does not add up is not a playable clip.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    char header[12];
    if (file.read(header, 12) != 12 || memcmp(header, "RIFF", 4) != 0 ||
        memcmp(header + 8, "WAVE", 4) != 0)
        return {};
    quint32 byteRate = 0;
    quint16 format = 0;
    quint16 channels = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        char chunk[8];
        if (file.read(chunk, 8) != 8)
            return {};
        const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return {};
            char fmt[16];
            if (file.read(fmt, 16) != 16)
                return {};
            format = qFromLittleEndian<quint16>(fmt);
            channels = qFromLittleEndian<quint16>(fmt + 2);
            byteRate = qFromLittleEndian<quint32>(fmt + 8);
            if (!skipBytes(file, qint64(size) - 16 + (size & 1)))
                return {};
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0 || channels == 0 || (format != 1 && format != 3 && format != 0xFFFE))
                return {};
            // A data chunk cut short by a damaged file lasts as long as what is there.
            const qint64 available = file.size() - file.pos();
            const qint64 bytes = std::min<qint64>(size, std::max<qint64>(available, 0));
            WavInfo info;
            info.valid = bytes > 0;
            info.durationMs = static_cast<int>(std::min<qint64>(bytes * 1000 / byteRate, 600'000));
            return info;
        } else if (!skipBytes(file, qint64(size) + (size & 1))) {
            return {};
        }
    }
    return {};
}

} // namespace lumieno
