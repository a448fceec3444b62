// Every format the player plays, from a fixture an encoder other than the
// player's decoder wrote (sounds/make.sh), through the real sound path (the
// production host reads the file, the sound module's player decodes it and
// starts it) to the samples handed to the audio output, compared with the
// 16-bit PCM original within the codec's error.

#include "platform/host/sim_host.h"
#include "support/case_name.h"
#include "support/sound_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

const QString kSounds = QStringLiteral(LUMIENO_SOURCE_DIR "/tests/platform/sounds/");
constexpr double kLossless = std::numeric_limits<double>::infinity();

// The codecs' own error, as the original's power over that of the
// difference (measured from these fixtures, less 3 dB): a sample shifted,
// a channel crossed or a block of noise falls far below it.
struct FormatCase
{
    const char* name;
    const char* file;
    const char* original;
    qint64 frames; // the output's: ADPCM and GSM decode whole blocks
    double minSnrDb;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// The samples of a 16-bit PCM WAV as sox writes it (a 44-byte header), each
// in -1..1, read without the decoder.
std::vector<double> originalSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.mid(36, 4) != "data" || qFromLittleEndian<quint16>(bytes.constData() + 34) != 16)
        return {};
    std::vector<double> samples;
    for (qsizetype at = 44; at + 2 <= bytes.size(); at += 2)
        samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + at) / 32768.0);
    return samples;
}

std::vector<double> outputSamples(const SoundClip& clip)
{
    std::vector<double> samples;
    const qsizetype count = clip.samples.size() / clip.bytesPerSample();
    for (qsizetype i = 0; i < count; ++i) {
        if (clip.sample == SoundClip::Sample::Int16)
            samples.push_back(reinterpret_cast<const qint16*>(clip.samples.constData())[i] /
                              32768.0);
        else
            samples.push_back(reinterpret_cast<const float*>(clip.samples.constData())[i]);
    }
    return samples;
}

// The original's power over that of the difference, in dB, over the
// original's length.
double snrDb(const std::vector<double>& original, const std::vector<double>& heard)
{
    double signal = 0;
    double noise = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        signal += original[i] * original[i];
        const double error = (i < heard.size() ? heard[i] : 0.0) - original[i];
        noise += error * error;
    }
    return noise == 0 ? kLossless : 10 * std::log10(signal / noise);
}

class SoundFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(SoundFormatTest, ReachesTheOutputAsTheOriginalWithinTheCodecsError)
{
    const FormatCase& c = GetParam();
    const QString path = kSounds + QString::fromLatin1(c.file);
    const std::vector<double> original = originalSamples(kSounds + QString::fromLatin1(c.original));
    ASSERT_FALSE(original.empty()) << c.original;

    CapturingHost playing;
    const Result<int> played = playing.host.playSound(path, SoundMode::Wait);
    ASSERT_TRUE(played.ok()) << played.error().toStdString() << " / "
                             << played.failure().detail.toStdString();
    ASSERT_NE(playing.capture, nullptr);
    ASSERT_EQ(playing.capture->clips().size(), 1u);
    const SoundClip& clip = playing.capture->clips().front();

    const int channels = QString::fromLatin1(c.original).contains(QStringLiteral("stereo")) ? 2 : 1;
    EXPECT_EQ(clip.channels, channels);
    EXPECT_EQ(clip.frames(), c.frames);
    EXPECT_GE(clip.frames() * channels, qint64(original.size()));
    EXPECT_EQ(played.value(), int((c.frames * 1000 + clip.sampleRate / 2) / clip.sampleRate));

    const double snr = snrDb(original, outputSamples(clip));
    EXPECT_GE(snr, c.minSnrDb) << "the output is " << snr << " dB from the original";

    // Simulated time takes the same length.
    SimHost simulated;
    const Result<int> simulatedLength = simulated.playSound(path, SoundMode::Wait);
    ASSERT_TRUE(simulatedLength.ok());
    EXPECT_EQ(simulatedLength.value(), played.value());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SoundFormatTest,
    ::testing::Values(
        FormatCase{"Pcm16Mono", "tone-8000-mono.wav", "tone-8000-mono.wav", 800, kLossless},
        FormatCase{"Pcm16Stereo", "tone-22050-stereo.wav", "tone-22050-stereo.wav", 2205,
                   kLossless},
        FormatCase{"Pcm8", "pcm-u8.wav", "tone-8000-mono.wav", 800, 42},
        FormatCase{"Pcm24", "pcm-s24.wav", "tone-8000-mono.wav", 800, kLossless},
        FormatCase{"Pcm32", "pcm-s32.wav", "tone-8000-mono.wav", 800, kLossless},
        FormatCase{"Float32", "float-32.wav", "tone-8000-mono.wav", 800, kLossless},
        FormatCase{"MuLaw", "mu-law.wav", "tone-8000-mono.wav", 800, 33},
        FormatCase{"ALawStereo", "a-law-stereo.wav", "tone-22050-stereo.wav", 2205, 35},
        // sox counts a byte past the last whole block in the data chunk: a
        // block begun and left out.
        FormatCase{"Gsm610", "gsm-610.wav", "tone-8000-mono.wav", 960, 7},
        FormatCase{"MsAdpcmStereo", "ms-adpcm-stereo.wav", "tone-22050-stereo.wav", 3036, 45},
        FormatCase{"ImaAdpcm", "ima-adpcm.wav", "tone-44100-mono.wav", 4545, 42},
        FormatCase{"Mp3Mono", "mp3-mono.wav", "tone-44100-mono.wav", 4410, 22},
        FormatCase{"Mp3Stereo", "mp3-stereo.wav", "tone-22050-stereo.wav", 2205, 22}),
    CaseName());

// A data chunk that ends inside a codec's block: the block is left out, never
// decoded into noise (which in IMA ADPCM reaches full scale).
TEST(SoundFormats, ABlockTheDataEndsInsideIsLeftOut)
{
    struct Cut
    {
        const char* file;
        int bytesCut;
        qint64 frames; // the whole blocks left
    };
    for (const Cut& cut : {Cut{"ima-adpcm.wav", 100, 8 * 505}, Cut{"gsm-610.wav", 1, 3 * 320},
                           Cut{"gsm-610.wav", 30, 2 * 320}}) {
        SCOPED_TRACE(std::string(cut.file) + " less " + std::to_string(cut.bytesCut) + " bytes");
        QFile fixture(kSounds + QString::fromLatin1(cut.file));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QByteArray bytes = fixture.readAll();
        // The data chunk comes last in these files.
        const qsizetype data = bytes.indexOf("data");
        ASSERT_GT(data, 0);
        const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + data + 4);
        bytes.truncate(data + 8 + dataBytes - cut.bytesCut);
        qToLittleEndian<quint32>(dataBytes - quint32(cut.bytesCut), bytes.data() + data + 4);
        qToLittleEndian<quint32>(quint32(bytes.size() - 8), bytes.data() + 4);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.wav"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        CapturingHost playing;
        ASSERT_TRUE(playing.host.playSound(path, SoundMode::Async).ok());
        ASSERT_EQ(playing.capture->clips().size(), 1u);
        const SoundClip& clip = playing.capture->clips().front();
        EXPECT_EQ(clip.frames(), cut.frames);
        double peak = 0;
        for (double sample : outputSamples(clip))
            peak = std::max(peak, std::abs(sample));
        // The tone's peak is half of full scale.
        EXPECT_LT(peak, 0.6);
    }
}
