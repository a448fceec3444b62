/*
 * Walks the chunks of a RIFF WAVE file as far as its data chunk, checks the format declared on the
 * way, and gives back the layout alone or with the sample bytes. Both public functions open the
 * file and run the same header walk; the loading one then seeks to the data offset the walk found
 * and reads from there. A format chunk has to come before the data chunk, because the frame size
 * and byte rate it gives are used to measure the data.
 */
#include "wav_info.h"

#include "regular_file.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace lumieno {

namespace {

const QString kNoun = QStringLiteral("効果音ファイル");
// Bounds the header walk, so a file made of countless tiny chunks is given up after 64 of them.
constexpr int kMaxChunks = 64;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr int kMaxChannels = 8;

// The noun and the path go in through one arg call, so a "%1" inside a path is not itself
// replaced. The detail is read as Latin-1 and has to be written in it.
Failure damaged(const QString& path, const char* detail)
{
    return failure(Failure::Reason::Damaged,
                   QStringLiteral("%1が壊れています: %2").arg(kNoun, path),
                   QString::fromLatin1(detail));
}

Failure unsupported(const QString& path, const char* detail)
{
    return failure(Failure::Reason::UnknownFormat,
                   QStringLiteral("%1の形式には対応していません: %2").arg(kNoun, path),
                   QString::fromLatin1(detail));
}

// The sample layout a format tag and sample size stand for, if the game plays it.
bool sampleOf(quint16 tag, quint16 bits, WavFormat::Sample* sample)
{
    // A bit depth without a layout here, such as 12, makes the caller report an unsupported
    // format, not a damaged file.
    if (tag == 1) {
        switch (bits) {
        case 8:
            *sample = WavFormat::Sample::UInt8;
            return true;
        case 16:
            *sample = WavFormat::Sample::Int16;
            return true;
        case 24:
            *sample = WavFormat::Sample::Int24;
            return true;
        case 32:
            *sample = WavFormat::Sample::Int32;
            return true;
        default:
            return false;
        }
    }
    if (tag == 3 && bits == 32) {
        *sample = WavFormat::Sample::Float32;
        return true;
    }
    return false;
}

Result<WavInfo> readHeader(QFile& file, const QString& path)
{
    // The RIFF size in bytes 4 to 7 is not looked at; the bounds below come from the real file
    // size.
    char header[12];
    if (file.read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return unsupported(path, "not a RIFF WAVE file");
    const qint64 fileSize = file.size();
    bool haveFormat = false;
    WavInfo info;
    qint64 byteRate = 0;
    for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
        char chunk[8];
        if (file.read(chunk, 8) != 8)
            return damaged(path, "the file ends before its data chunk");
        // Held in 64 bits so that adding a 32-bit chunk size to a file position cannot overflow.
        const qint64 size = qFromLittleEndian<quint32>(chunk + 4);
        // Later seeks count from here, however many bytes of the body have been read by then.
        const qint64 bodyStart = file.pos();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return damaged(path, "the format chunk is too short");
            char fmt[16];
            if (file.read(fmt, 16) != 16)
                return damaged(path, "the file ends inside its format chunk");
            quint16 tag = qFromLittleEndian<quint16>(fmt);
            const quint16 channels = qFromLittleEndian<quint16>(fmt + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
            byteRate = qFromLittleEndian<quint32>(fmt + 8);
            const quint16 blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            const quint16 bits = qFromLittleEndian<quint16>(fmt + 14);
            // The first 16 bytes are already read, so offset 8 of the extension is byte 24 of the
            // chunk body.
            if (tag == 0xFFFE) {
                // The extensible format names its real one at the start of
                // its sub-format.
                char extension[10];
                if (size < 40 || file.read(extension, 10) != 10)
                    return damaged(path, "the extensible format chunk is too short");
                tag = qFromLittleEndian<quint16>(extension + 8);
            }
            // Checked before the block align and byte rate, so a codec with its own block layout
            // is called unsupported and not damaged.
            if (!sampleOf(tag, bits, &info.format.sample))
                return unsupported(path, "only PCM of 8, 16, 24 or 32 bits and 32-bit float play");
            if (channels < 1 || channels > kMaxChannels)
                return damaged(path, "the number of channels is not 1 to 8");
            if (rate < quint32(kMinSampleRate) || rate > quint32(kMaxSampleRate))
                return damaged(path, "the sample rate is not 1000 to 384000 Hz");
            // 16-bit stereo gives 2 * 16 / 8 = 4. Past this check the frame size is at least 1, so
            // the remainder taken in the data branch never divides by zero.
            if (blockAlign != channels * bits / 8)
                return damaged(path, "the block align is not channels x bytes a sample");
            // At 44100 Hz and 4 bytes a frame this must be 176400. It cannot be zero here, which
            // the division for the duration relies on.
            if (byteRate != qint64(rate) * blockAlign)
                return damaged(path, "the byte rate is not sample rate x block align");
            info.format.channels = channels;
            info.format.sampleRate = int(rate);
            info.format.blockAlign = blockAlign;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return damaged(path, "the data chunk comes before the format chunk");
            if (size < info.format.blockAlign)
                return damaged(path, "the data chunk holds no sample");
            if (bodyStart + size > fileSize)
                return damaged(path, "the data chunk runs past the end of the file");
            // The path is the last argument filled in, so percent signs in it are left as they
            // are.
            if (size > kMaxWavDataBytes)
                return failure(
                    Failure::Reason::TooLarge,
                    QStringLiteral("%1が大きすぎます（%2 MB まで）: %3")
                        .arg(kNoun)
                        .arg(kMaxWavDataBytes >> 20)
                        .arg(path),
                    QStringLiteral("its data is over %1 MiB").arg(kMaxWavDataBytes >> 20));
            info.dataOffset = bodyStart;
            // Drops a trailing partial frame: 10 bytes of 4-byte frames count as 8.
            info.dataBytes = size - size % info.format.blockAlign;
            // Adding half the byte rate rounds to the nearest millisecond: 1000 bytes at 176400 a
            // second are 5.67 ms and give 6.
            info.durationMs = static_cast<int>((info.dataBytes * 1000 + byteRate / 2) / byteRate);
            return info;
        }
        // A chunk's body is padded to an even length.
        const qint64 next = bodyStart + size + (size & 1);
        // The size is compared as well because seeking past the end of a file can succeed.
        if (next > fileSize || !file.seek(next))
            return damaged(path, "a chunk runs past the end of the file");
    }
    return damaged(path, "no data chunk among the first 64 chunks");
}

} // namespace

Result<WavInfo> readWavInfo(const QString& path)
{
    QFile file;
    if (Status opened = openRegularFile(file, path, kNoun); !opened)
        return opened.failure();
    return readHeader(file, path);
}

Result<WavClip> loadWavClip(const QString& path)
{
    QFile file;
    if (Status opened = openRegularFile(file, path, kNoun); !opened)
        return opened.failure();
    Result<WavInfo> info = readHeader(file, path);
    if (!info)
        return info.failure();
    WavClip clip{info.value(), {}};
    if (!file.seek(clip.info.dataOffset))
        return damaged(path, "the data chunk cannot be read");
    // The header walk has capped this length at kMaxWavDataBytes, so the read cannot ask for more
    // memory than that.
    clip.data = file.read(clip.info.dataBytes);
    if (clip.data.size() != clip.info.dataBytes)
        return damaged(path, "the data chunk is shorter than the file said");
    return clip;
}

} // namespace lumieno
