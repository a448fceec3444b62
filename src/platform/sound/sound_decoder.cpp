#include "sound_decoder.h"

#include "sound_file.h"
#include "wav_format.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <sndfile.h>

namespace lumieno {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
// Frames decoded at a time.
constexpr qint64 kBlockFrames = 8192;

// The formats the game plays: the decoder's name for each, the format tag
// and sample size (0: any) a WAV names it by, what it is decoded to (16-bit
// samples, or floats for the sources wider than that) and whether it packs
// its samples in blocks.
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
    {SF_FORMAT_MPEG_LAYER_III, {0x0055, 0}, SoundClip::Sample::Int16},
};

// The played format of what the decoder has opened, if it is one.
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

// A WAV of a format the game does not play, named.
Failure unsupported(const QString& path, const QString& name, const QString& description)
{
    return failure(
        Failure::Reason::UnknownFormat,
        QStringLiteral("%1の形式（%2）には対応していません: %3").arg(soundFileNoun(), name, path),
        QStringLiteral("it holds %1; the player plays %2").arg(description, playedSoundFormats()));
}

Failure unsupported(const QString& path, WavFormatTag format)
{
    return unsupported(path, wavFormatName(format), wavFormatDescription(format));
}

// What the decoder calls a format it has opened.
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

// The decoder's reason, as it gives it, without the full stop.
QString reasonOf(SNDFILE* sound)
{
    QString reason = QString::fromLocal8Bit(sf_strerror(sound)).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// The file's bytes as the decoder reads them: it never opens a path.
class MemoryFile
{
public:
    explicit MemoryFile(const QByteArray& bytes) : m_bytes(bytes) {}

    static SF_VIRTUAL_IO* io()
    {
        static SF_VIRTUAL_IO io = {&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read,
                                   &MemoryFile::write, &MemoryFile::tell};
        return &io;
    }

private:
    static MemoryFile& of(void* data) { return *static_cast<MemoryFile*>(data); }

    static sf_count_t length(void* data) { return of(data).m_bytes.size(); }

    static sf_count_t seek(sf_count_t offset, int whence, void* data)
    {
        MemoryFile& file = of(data);
        sf_count_t base = 0;
        if (whence == SEEK_CUR)
            base = file.m_at;
        else if (whence == SEEK_END)
            base = file.m_bytes.size();
        else if (whence != SEEK_SET)
            return -1;
        sf_count_t to = 0;
        if (__builtin_add_overflow(base, offset, &to) || to < 0)
            return -1;
        file.m_at = to;
        return to;
    }

    static sf_count_t read(void* to, sf_count_t count, void* data)
    {
        MemoryFile& file = of(data);
        const sf_count_t left =
            file.m_bytes.size() - std::min<sf_count_t>(file.m_at, file.m_bytes.size());
        const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
        if (taken > 0)
            std::memcpy(to, file.m_bytes.constData() + file.m_at, size_t(taken));
        file.m_at += taken;
        return taken;
    }

    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t tell(void* data) { return of(data).m_at; }

    const QByteArray& m_bytes;
    sf_count_t m_at = 0;
};

struct SoundCloser
{
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};

sf_count_t readFrames(SNDFILE* sound, SoundClip::Sample sample, char* to, sf_count_t frames)
{
    if (sample == SoundClip::Sample::Int16)
        return sf_readf_short(sound, reinterpret_cast<short*>(to), frames);
    return sf_readf_float(sound, reinterpret_cast<float*>(to), frames);
}

} // namespace

QString playedSoundFormats()
{
    return QStringLiteral("PCM of 8, 16, 24 or 32 bits, 32-bit float, MS ADPCM, IMA ADPCM, "
                          "mu-law, A-law, GSM 6.10 and MPEG Layer-3");
}

Result<SoundClip> decodeSound(const QByteArray& file, const QString& path)
{
    // Only a WAV plays; nothing else reaches the decoder.
    if (!isRiffWave(file))
        return notWav(path);
    const std::optional<WavLayout> layout = wavLayout(file);
    MemoryFile memory(file);
    SF_INFO info = {};
    const std::unique_ptr<SNDFILE, SoundCloser> sound(
        sf_open_virtual(MemoryFile::io(), SFM_READ, &info, &memory));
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
        const QString name = decoderFormatName(info.format);
        return unsupported(path, name, name);
    }
    if (info.channels < 1 || info.channels > kMaxChannels)
        return damaged(
            path,
            QStringLiteral("it has %1 channels, not 1 to %2").arg(info.channels).arg(kMaxChannels));
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
        return damaged(path, QStringLiteral("its sample rate of %1 Hz is not %2 to %3 Hz")
                                 .arg(info.samplerate)
                                 .arg(kMinSampleRate)
                                 .arg(kMaxSampleRate));

    SoundClip clip;
    clip.sample = format->sample;
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    const qint64 frameBytes = qint64(clip.channels) * clip.bytesPerSample();
    const qint64 maxFrames = kMaxSoundSampleBytes / frameBytes;
    // What the header promises is refused before anything is decoded; what
    // the decoder finds beyond it, as soon as it goes past the limit.
    if (info.frames > maxFrames)
        return tooLarge(path);
    // A codec's last block that the data chunk holds only in part decodes to
    // noise: it is left out, as Windows' codecs, which convert whole blocks
    // only, leave it out.
    qint64 playedFrames = std::numeric_limits<qint64>::max();
    if (format->blocks && layout && layout->blockAlign > 0 && layout->samplesPerBlock > 0 &&
        layout->dataBytes >= 0)
        playedFrames = layout->dataBytes / layout->blockAlign * layout->samplesPerBlock;
    sf_command(sound.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    clip.samples.reserve(std::clamp<qint64>(info.frames, 0, maxFrames) * frameBytes);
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
        const sf_count_t got =
            readFrames(sound.get(), clip.sample, clip.samples.data() + frames * frameBytes, wanted);
        if (got <= 0)
            break;
        frames += got;
        if (frames > maxFrames)
            return tooLarge(path);
    }
    clip.samples.resize(frames * frameBytes);
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR)
        return damaged(path, reasonOf(sound.get()));
    if (frames == 0)
        return damaged(path, QStringLiteral("it holds no sample"));
    clip.durationMs = int((frames * 1000 + clip.sampleRate / 2) / clip.sampleRate);
    return clip;
}

} // namespace lumieno
