#include "sound_decoder.h"

#include "memory_stream.h"
#include "mpeg_layer3_reader.h"
#include "sound_file.h"
#include "wav_format.h"

#include <QtEndian>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <sndfile.h>

namespace lumieno {

namespace {

constexpr quint16 kMpegLayer3 = 0x0055;
constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
// Frames decoded at a time.
constexpr qint64 kBlockFrames = 8192;

// The formats the game plays: libsndfile's name for each, the format tag and
// sample size (0: any) a WAV names it by, what it is decoded to (16-bit
// samples, or floats for the sources wider than that) and whether it packs
// its samples in blocks. MPEG Layer-3 is read through libmpg123 itself.
struct PlayedFormat
{
    int subtype;
    WavFormatTag wav;
    SoundClip::Sample sample;
    bool blocks = false;
};

constexpr PlayedFormat kPlayedFormats[] = {
    {SF_FORMAT_PCM_U8, {0x0001, 8}, SoundClip::Sample::Int16},
    {SF_FORMAT_PCM_16, {0x0001, 16}, SoundClip::Sample::Int16},
    {SF_FORMAT_PCM_24, {0x0001, 24}, SoundClip::Sample::Float32},
    {SF_FORMAT_PCM_32, {0x0001, 32}, SoundClip::Sample::Float32},
    {SF_FORMAT_FLOAT, {0x0003, 32}, SoundClip::Sample::Float32},
    {SF_FORMAT_MS_ADPCM, {0x0002, 0}, SoundClip::Sample::Int16, true},
    {SF_FORMAT_IMA_ADPCM, {0x0011, 0}, SoundClip::Sample::Int16, true},
    {SF_FORMAT_ULAW, {0x0007, 0}, SoundClip::Sample::Int16},
    {SF_FORMAT_ALAW, {0x0006, 0}, SoundClip::Sample::Int16},
    {SF_FORMAT_GSM610, {0x0031, 0}, SoundClip::Sample::Int16, true},
    {SF_FORMAT_MPEG_LAYER_III, {kMpegLayer3, 0}, SoundClip::Sample::Int16},
};

// The played format of what libsndfile has opened, if it is one.
const PlayedFormat* playedFormat(int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
        return nullptr;
    const int subtype = format & SF_FORMAT_SUBMASK;
    const auto found = std::find_if(std::begin(kPlayedFormats), std::end(kPlayedFormats),
                                    [&](const PlayedFormat& f) { return f.subtype == subtype; });
    return found == std::end(kPlayedFormats) ? nullptr : found;
}

// Whether a format chunk names a format the game plays.
bool isPlayed(WavFormatTag declared)
{
    return std::any_of(
        std::begin(kPlayedFormats), std::end(kPlayedFormats), [&](const PlayedFormat& f) {
            return f.wav.tag == declared.tag && (f.wav.bits == 0 || f.wav.bits == declared.bits);
        });
}

Failure damaged(const QString& path, const QString& detail)
{
    return failure(Failure::Reason::Damaged,
                   QStringLiteral("%1が壊れています: %2").arg(soundFileNoun(), path), detail);
}

Failure notWav(const QString& path)
{
    return failure(Failure::Reason::UnknownFormat,
                   QStringLiteral("%1の形式には対応していません: %2").arg(soundFileNoun(), path),
                   QStringLiteral("it is not a RIFF WAVE file"));
}

// A WAV of a format the game does not play, named in Japanese for the player
// and in English, with its tag, for authors.
Failure unsupported(const QString& path, const QString& name, const QString& description)
{
    return failure(
        Failure::Reason::UnknownFormat,
        QStringLiteral("%1の形式（%2）には対応していません: %3").arg(soundFileNoun(), name, path),
        QStringLiteral("it holds %1; the player plays %2").arg(description, playedSoundFormats()));
}

Failure unsupported(const QString& path, WavFormatTag format)
{
    return unsupported(path, playerWavFormatName(format), wavFormatDescription(format));
}

// What libsndfile calls a format it has opened.
QString decoderFormatName(int format)
{
    SF_FORMAT_INFO named = {};
    named.format = format & SF_FORMAT_SUBMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &named, sizeof named) != 0 || !named.name)
        return QStringLiteral("an unknown format");
    return QString::fromLatin1(named.name);
}

Failure tooLarge(const QString& path)
{
    return failure(
        Failure::Reason::TooLarge,
        QStringLiteral("%1が大きすぎます（%2 MB まで）: %3")
            .arg(soundFileNoun())
            .arg(kMaxSoundSampleBytes >> 20)
            .arg(path),
        QStringLiteral("its decoded samples take over %1 MiB").arg(kMaxSoundSampleBytes >> 20));
}

// A layout the player does not take.
std::optional<Failure> badShape(int channels, int sampleRate, const QString& path)
{
    if (channels < 1 || channels > kMaxChannels)
        return damaged(
            path,
            QStringLiteral("it has %1 channels, not 1 to %2").arg(channels).arg(kMaxChannels));
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return damaged(path, QStringLiteral("its sample rate of %1 Hz is not %2 to %3 Hz")
                                 .arg(sampleRate)
                                 .arg(kMinSampleRate)
                                 .arg(kMaxSampleRate));
    return std::nullopt;
}

// Reads the clip's samples, its layout set: read(to, frames) gives up to
// that many frames, 0 at the end, less than 0 when it cannot read on. At most
// playedFrames are read, and the samples never take more than the limit;
// expectedFrames (what the header promises, 0 when unknown) is what room is
// made for first. Whether the samples went past the limit.
bool readSamples(SoundClip& clip, qint64 expectedFrames, qint64 playedFrames,
                 const std::function<qint64(char* to, qint64 frames)>& read)
{
    const qint64 frameBytes = qint64(clip.channels) * clip.bytesPerSample();
    const qint64 maxFrames = kMaxSoundSampleBytes / frameBytes;
    clip.samples.reserve(std::clamp<qint64>(expectedFrames, 0, maxFrames) * frameBytes);
    qint64 frames = 0;
    while (frames < playedFrames) {
        // One frame past the limit shows that the clip goes over it.
        const qint64 wanted =
            std::min({kBlockFrames, maxFrames + 1 - frames, playedFrames - frames});
        const qint64 needed = (frames + wanted) * frameBytes;
        if (clip.samples.capacity() < needed)
            clip.samples.reserve(std::min(std::max(needed, 2 * clip.samples.capacity()),
                                          (maxFrames + 1) * frameBytes));
        clip.samples.resize(needed);
        const qint64 got = read(clip.samples.data() + frames * frameBytes, wanted);
        if (got <= 0)
            break;
        frames += got;
        if (frames > maxFrames)
            return false;
    }
    clip.samples.resize(frames * frameBytes);
    return true;
}

// A clip read whole: its length, or why it has none.
Result<SoundClip> finished(SoundClip clip, const QString& path)
{
    const qint64 frames = clip.frames();
    if (frames == 0)
        return damaged(path, QStringLiteral("it holds no sample"));
    clip.durationMs = int((frames * 1000 + clip.sampleRate / 2) / clip.sampleRate);
    return clip;
}

// --- MPEG Layer-3, through libmpg123 -------------------------------------------------

Result<SoundClip> decodeMpegLayer3(const QByteArray& file, const WavLayout& layout,
                                   const QString& path)
{
    MpegLayer3Reader reader(QByteArrayView(file).sliced(layout.dataAt + 8, layout.dataBytes));
    if (!reader.open())
        return damaged(path, reader.error());
    if (std::optional<Failure> bad = badShape(reader.channels(), reader.sampleRate(), path))
        return *bad;
    SoundClip clip;
    clip.sample = SoundClip::Sample::Int16;
    clip.channels = reader.channels();
    clip.sampleRate = reader.sampleRate();
    bool failed = false;
    if (!readSamples(clip, 0, std::numeric_limits<qint64>::max(), [&](char* to, qint64 frames) {
            const qint64 got = reader.read(reinterpret_cast<qint16*>(to), frames);
            failed = got < 0;
            return got;
        }))
        return tooLarge(path);
    if (failed)
        return damaged(path, reader.error());
    return finished(std::move(clip), path);
}

// --- every other format, through libsndfile ------------------------------------------

// libsndfile's reason, as it gives it, without the full stop.
QString reasonOf(SNDFILE* sound)
{
    QString reason = QString::fromLocal8Bit(sf_strerror(sound)).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// libsndfile reads the file's bytes from memory; it never opens a path.
SF_VIRTUAL_IO* streamIo()
{
    static SF_VIRTUAL_IO io = {
        [](void* stream) -> sf_count_t { return static_cast<MemoryStream*>(stream)->size(); },
        [](sf_count_t offset, int whence, void* stream) -> sf_count_t {
            return static_cast<MemoryStream*>(stream)->seek(offset, whence);
        },
        [](void* to, sf_count_t bytes, void* stream) -> sf_count_t {
            return static_cast<MemoryStream*>(stream)->read(to, bytes);
        },
        [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
        [](void* stream) -> sf_count_t { return static_cast<MemoryStream*>(stream)->position(); },
    };
    return &io;
}

// The file as libsndfile reads it: its RIFF header, the format chunk and the
// fact chunk, then the data chunk and all after it, in place. Whatever else
// lies before the data is left out, however many chunks it is: libsndfile
// gives up on a file whose chunk headers and small chunks before the data
// take more than 64 KiB, where Windows reads on to the data.
MemoryStream decoderView(const QByteArray& file, const std::optional<WavLayout>& layout)
{
    if (!layout || layout->dataAt < 0)
        return MemoryStream(file);
    const QByteArrayView bytes(file);
    QByteArray head = file.first(12);
    head += bytes.sliced(layout->formatAt, layout->formatBytes);
    if (layout->factBytes > 0)
        head += bytes.sliced(layout->factAt, layout->factBytes);
    // The RIFF size says what it said of the file, less what is left out.
    const qint64 left = layout->dataAt - head.size();
    const qint64 riffSize = qFromLittleEndian<quint32>(file.constData() + 4);
    if (riffSize >= left)
        qToLittleEndian(quint32(riffSize - left), head.data() + 4);
    return MemoryStream(bytes.sliced(layout->dataAt), std::move(head));
}

struct SoundCloser
{
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};

Result<SoundClip> decodeWithLibsndfile(const QByteArray& file,
                                       const std::optional<WavLayout>& layout, const QString& path)
{
    MemoryStream stream = decoderView(file, layout);
    SF_INFO info = {};
    const std::unique_ptr<SNDFILE, SoundCloser> sound(
        sf_open_virtual(streamIo(), SFM_READ, &info, &stream));
    if (!sound) {
        // A format the decoder does not know is named; one it knows but
        // cannot read is damaged.
        if (layout && !isPlayed(layout->format))
            return unsupported(path, layout->format);
        return damaged(path, reasonOf(nullptr));
    }
    const PlayedFormat* format = playedFormat(info.format);
    if (!format) {
        if (layout)
            return unsupported(path, layout->format);
        return unsupported(path, QStringLiteral("不明な形式"), decoderFormatName(info.format));
    }
    if (std::optional<Failure> bad = badShape(info.channels, info.samplerate, path))
        return *bad;

    SoundClip clip;
    clip.sample = format->sample;
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    // What the header promises is refused before anything is decoded; what
    // the decoder finds beyond it, as soon as it goes past the limit.
    if (info.frames > kMaxSoundSampleBytes / (qint64(clip.channels) * clip.bytesPerSample()))
        return tooLarge(path);
    // A codec's last block that the data chunk holds only in part decodes to
    // noise: it is left out, as Windows' codecs, which convert whole blocks
    // only, leave it out.
    qint64 playedFrames = std::numeric_limits<qint64>::max();
    if (format->blocks && layout && layout->blockAlign > 0 && layout->samplesPerBlock > 0 &&
        layout->dataBytes >= 0)
        playedFrames = layout->dataBytes / layout->blockAlign * layout->samplesPerBlock;
    sf_command(sound.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (!readSamples(clip, info.frames, playedFrames, [&](char* to, qint64 frames) -> qint64 {
            if (clip.sample == SoundClip::Sample::Int16)
                return sf_readf_short(sound.get(), reinterpret_cast<short*>(to), frames);
            return sf_readf_float(sound.get(), reinterpret_cast<float*>(to), frames);
        }))
        return tooLarge(path);
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR)
        return damaged(path, reasonOf(sound.get()));
    return finished(std::move(clip), path);
}

} // namespace

QString playedSoundFormats()
{
    return QStringLiteral("PCM of 8, 16, 24 or 32 bits, 32-bit float, MS ADPCM, IMA ADPCM, "
                          "mu-law, A-law, GSM 6.10 and MPEG Layer-3");
}

Result<SoundClip> decodeSound(const QByteArray& file, const QString& path)
{
    // Only a WAV plays; nothing else reaches the decoders.
    if (!isRiffWave(file))
        return notWav(path);
    const std::optional<WavLayout> layout = wavLayout(file);
    if (layout && layout->format.tag == kMpegLayer3 && layout->dataAt >= 0)
        return decodeMpegLayer3(file, *layout, path);
    return decodeWithLibsndfile(file, layout, path);
}

} // namespace lumieno
