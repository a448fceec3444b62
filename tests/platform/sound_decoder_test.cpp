/*
 * Builds small WAV files in memory, hands them to decodeSound, and checks either the clip that
 * comes back or the reason, player's message and author's detail of the refusal. One table covers
 * files that play and files that are refused, and a second covers how an unsupported format is
 * named to the player. Both run each row as its own test, with no state carried between rows. The
 * standalone tests cover what a table row can't express: a captured standard error, a size limit
 * and exact sample values.
 */
#include "platform/sound/sound_decoder.h"
#include "platform/sound/sound_file.h"
#include "support/case_name.h"
#include "support/wav_bytes.h"

#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// The tests don't open this path: the bytes go to the decoder beside it. It is there so that they
// can check that the player's message ends with the path.
const QString kPath = QStringLiteral("/game/snd/se01.wav");

// Zero bytes are silence only for signed integer and float samples. In unsigned 8-bit data they
// would be the lowest level, so the 8-bit cases fill their data with 0x80 instead.
QByteArray silence(qsizetype bytes)
{
    return QByteArray(bytes, '\0');
}

// Wraps data as plain PCM, format tag 1. Playing time follows from the arguments: 2 channels at
// 22050 Hz and 16 bits take 88200 bytes a second, so 22050 bytes last 250 ms.
QByteArray pcm(quint16 channels, quint32 rate, quint16 bits, const QByteArray& data)
{
    // The format chunk has to come before the data; cases that need another order, extra chunks or
    // a false size call riffWave themselves.
    return riffWave(wavFormatChunk(1, channels, rate, bits) + wavChunk("data", data));
}

// Copies of one chunk, as a tool that writes one per cue point or tag leaves
// them.
QByteArray chunks(int count, const char* id, const QByteArray& body)
{
    QByteArray all;
    // With its 8-byte header, an empty chunk repeated 9000 times takes 72000 bytes, and a 100-byte
    // one repeated 700 times takes 75600. Both pass the 65536 bytes that the cases using this are
    // meant to exceed.
    const QByteArray one = wavChunk(id, body);
    for (int i = 0; i < count; ++i)
        all += one;
    return all;
}

// A file that plays: its length and layout as the output gets them.
struct Plays
{
    // The data sizes in the table are chosen to give whole milliseconds, so no row depends on how
    // a fraction is rounded.
    int durationMs;
    int channels;
    int sampleRate;
    // Rows for 8-bit and 16-bit PCM leave this at its default; those for 24-bit, 32-bit and float
    // input name Float32.
    SoundClip::Sample sample = SoundClip::Sample::Int16;
};

// A file that is refused: why, and what the detail for authors says.
struct Refused
{
    // Compared exactly, so a damaged file can't pass for one in an unsupported format.
    Failure::Reason reason;
    // UTF-8 text that need only occur somewhere in the failure's detail, so a row can quote just
    // the part that matters to it.
    const char* detail;
};

// One table row: a whole file and the single outcome expected of it.
struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    // The alternative held here picks the branch the test takes, so a row can't ask for both a
    // clip and a failure.
    std::variant<Plays, Refused> expected;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Without it a
// failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoundDecoderTest : public ::testing::TestWithParam<DecodeCase>
{
};

} // namespace

TEST_P(SoundDecoderTest, DecodesWhatPlaysAndSaysWhyTheRestDoesNot)
{
    const DecodeCase& c = GetParam();
    const Result<SoundClip> clip = decodeSound(c.bytes, kPath);
    // get_if yields null when the row holds Refused, which sends control on to the failure checks.
    if (const auto* plays = std::get_if<Plays>(&c.expected)) {
        // Has to stop the test here, since the checks below read through clip and need a decoded
        // value. The streamed text shows both messages if a good file is refused.
        ASSERT_TRUE(clip.ok()) << clip.error().toStdString() << " / "
                               << clip.failure().detail.toStdString();
        EXPECT_EQ(clip->durationMs, plays->durationMs);
        EXPECT_EQ(clip->channels, plays->channels);
        EXPECT_EQ(clip->sampleRate, plays->sampleRate);
        EXPECT_EQ(clip->sample, plays->sample);
        // Ties the buffer to whole frames. For 16002 bytes of 16-bit stereo, at 4 bytes a frame,
        // 4000 frames remain and the buffer must be 16000 bytes, without the 2 left over.
        EXPECT_EQ(clip->samples.size(), clip->frames() * clip->channels * clip->bytesPerSample());
        // Without this return a row that plays would reach std::get<Refused>, which throws on the
        // other alternative.
        return;
    }
    const Refused& refused = std::get<Refused>(c.expected);
    ASSERT_FALSE(clip.ok());
    EXPECT_EQ(clip.reason(), refused.reason);
    EXPECT_TRUE(clip.error().endsWith(kPath)) << clip.error().toStdString();
    // The detail is separate from the message checked above: that one is for the player and
    // carries the path, this one tells an author what is wrong in the file.
    EXPECT_TRUE(clip.failure().detail.contains(QString::fromUtf8(refused.detail)))
        << clip.failure().detail.toStdString();
}

// 8000 Hz, 16-bit mono: 16000 bytes a second.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundDecoderTest,
    ::testing::Values(
        DecodeCase{"OneSecondOfPcm", pcm(1, 8000, 16, silence(16000)), Plays{1000, 1, 8000}},
        DecodeCase{"StereoQuarterSecond", pcm(2, 22050, 16, silence(22050)), Plays{250, 2, 22050}},
        DecodeCase{"Rate11025", pcm(1, 11025, 16, silence(22050)), Plays{1000, 1, 11025}},
        DecodeCase{"Rate48000", pcm(2, 48000, 16, silence(19200)), Plays{100, 2, 48000}},
        DecodeCase{"Rate96000", pcm(1, 96000, 16, silence(19200)), Plays{100, 1, 96000}},
        DecodeCase{"Rate192000", pcm(2, 192000, 16, silence(76800)), Plays{100, 2, 192000}},
        DecodeCase{"EightBit", pcm(1, 8000, 8, QByteArray(4000, '\x80')), Plays{500, 1, 8000}},
        DecodeCase{"TwentyFourBitAsFloat", pcm(2, 8000, 24, silence(48000)),
                   Plays{1000, 2, 8000, SoundClip::Sample::Float32}},
        DecodeCase{"ThirtyTwoBitAsFloat", pcm(1, 8000, 32, silence(32000)),
                   Plays{1000, 1, 8000, SoundClip::Sample::Float32}},
        DecodeCase{"Float",
                   riffWave(wavFormatChunk(3, 1, 8000, 32) + wavChunk("data", silence(32000))),
                   Plays{1000, 1, 8000, SoundClip::Sample::Float32}},
        DecodeCase{"ExtensiblePcm",
                   riffWave(wavExtensibleChunk(1, 1, 8000, 16) + wavChunk("data", silence(16000))),
                   Plays{1000, 1, 8000}},
        // An odd-sized chunk with its pad byte, a fact and a cue chunk before
        // the data, a list after it.
        DecodeCase{"ChunksAroundTheData",
                   riffWave(wavChunk("LIST", "INFOodd") + wavFormatChunk(1, 1, 8000, 16) +
                            wavChunk("fact", QByteArray("\x40\x1f\0\0", 4)) +
                            wavChunk("cue ", silence(4)) + wavChunk("data", silence(8000)) +
                            wavChunk("LIST", "INFOx")),
                   Plays{500, 1, 8000}},
        // Windows reads past any number of chunks to the data; libsndfile
        // alone gives up once those before it take 64 KiB.
        DecodeCase{"NineThousandChunksBeforeTheData",
                   riffWave(wavFormatChunk(1, 1, 8000, 16) + chunks(9000, "junk", QByteArray()) +
                            wavChunk("data", silence(8000))),
                   Plays{500, 1, 8000}},
        DecodeCase{"SmallChunksOfOverSixtyFourKiBBeforeTheFormat",
                   riffWave(chunks(700, "LIST", QByteArray(100, 'x')) +
                            wavFormatChunk(1, 1, 8000, 16) + wavChunk("data", silence(8000))),
                   Plays{500, 1, 8000}},
        DecodeCase{"PartialLastFrameLeftOut", pcm(2, 8000, 16, silence(16002)),
                   Plays{500, 2, 8000}},
        // The length comes from the samples, never from the header's byte
        // rate or block align.
        DecodeCase{"ByteRateOfOne",
                   riffWave(wavFormatChunk(1, 1, 8000, 16, 1) + wavChunk("data", silence(16000))),
                   Plays{1000, 1, 8000}},
        DecodeCase{
            "DataRunsPastTheEndOfTheFile",
            riffWave(wavFormatChunk(1, 1, 8000, 16) + wavChunk("data", silence(4000), 16000)),
            Plays{250, 1, 8000}},

        DecodeCase{
            "NoChannels",
            riffWave(wavFormatChunk(1, 0, 8000, 16, 16000, 2) + wavChunk("data", silence(16000))),
            Refused{Failure::Reason::Damaged, "Channel count is zero"}},
        DecodeCase{"NineChannels", pcm(9, 8000, 16, silence(18000)),
                   Refused{Failure::Reason::Damaged, "it has 9 channels, not 1 to 8"}},
        DecodeCase{"SampleRateZero", pcm(1, 0, 16, silence(16000)),
                   Refused{Failure::Reason::Damaged, ""}},
        DecodeCase{"SampleRateOfHalfAMegahertz", pcm(1, 500000, 16, silence(16000)),
                   Refused{Failure::Reason::Damaged, "sample rate of 500000 Hz"}},
        DecodeCase{"NoDataChunk",
                   riffWave(wavFormatChunk(1, 1, 8000, 16) + wavChunk("LIST", "abcd", 1000000)),
                   Refused{Failure::Reason::Damaged, "No 'data' chunk"}},
        DecodeCase{"DataBeforeFormat",
                   riffWave(wavChunk("data", silence(16000)) + wavFormatChunk(1, 1, 8000, 16)),
                   Refused{Failure::Reason::Damaged, "No 'data' chunk"}},
        DecodeCase{"DataWithoutSamples",
                   riffWave(wavFormatChunk(1, 1, 8000, 16) + wavChunk("data", QByteArray(), 16000)),
                   Refused{Failure::Reason::Damaged, "it holds no sample"}},
        DecodeCase{"ShortFormatChunk", riffWave(wavChunk("fmt ", QByteArray(8, '\1'))),
                   Refused{Failure::Reason::Damaged, "Short 'fmt ' chunk"}},
        DecodeCase{
            "AdpcmWithoutItsCoefficients",
            riffWave(wavFormatChunk(2, 1, 8000, 4, 4000, 256) + wavChunk("data", silence(3200))),
            Refused{Failure::Reason::Damaged, "Malformed 'fmt ' chunk"}},
        DecodeCase{"HeaderOnly", QByteArray("RIFF\0\0\0\0WAVE", 12),
                   Refused{Failure::Reason::Damaged, "No 'data' chunk"}},

        DecodeCase{"Garbage", QByteArray(64, '\x5A'),
                   Refused{Failure::Reason::UnknownFormat, "not a RIFF WAVE file"}},
        DecodeCase{"Empty", QByteArray(),
                   Refused{Failure::Reason::UnknownFormat, "not a RIFF WAVE file"}},
        DecodeCase{
            "TrueSpeech",
            riffWave(wavFormatChunk(0x22, 1, 8000, 1, 1067, 32) + wavChunk("data", silence(3200))),
            Refused{Failure::Reason::UnknownFormat,
                    "it holds DSP Group TrueSpeech (format tag 0x0022); the player plays "
                    "PCM of 8, 16, 24 or 32 bits, 32-bit float, MS ADPCM, IMA ADPCM, "
                    "mu-law, A-law, GSM 6.10 and MPEG Layer-3"}},
        DecodeCase{
            "WindowsMediaAudio",
            riffWave(wavFormatChunk(0x161, 2, 44100, 16) + wavChunk("data", silence(3200))),
            Refused{Failure::Reason::UnknownFormat, "Windows Media Audio (format tag 0x0161)"}},
        DecodeCase{"UnnamedTag",
                   riffWave(wavFormatChunk(0x1234, 1, 8000, 16) + wavChunk("data", silence(3200))),
                   Refused{Failure::Reason::UnknownFormat, "it holds format tag 0x1234;"}},
        // The decoder reads these; the player plays them no more than
        // Windows did.
        DecodeCase{
            "G721",
            riffWave(wavFormatChunk(0x40, 1, 8000, 4, 4000, 1) + wavChunk("data", silence(3200))),
            Refused{Failure::Reason::UnknownFormat, "G.721 ADPCM (format tag 0x0040)"}},
        DecodeCase{"SixtyFourBitFloat",
                   riffWave(wavFormatChunk(3, 1, 8000, 64) + wavChunk("data", silence(6400))),
                   Refused{Failure::Reason::UnknownFormat, "64-bit float (format tag 0x0003)"}},
        DecodeCase{
            "ExtensibleTrueSpeech",
            riffWave(wavExtensibleChunk(0x22, 1, 8000, 16) + wavChunk("data", silence(3200))),
            Refused{Failure::Reason::UnknownFormat, "DSP Group TrueSpeech"}}),
    CaseName());

// The player's message names the format it found, in Japanese throughout.
struct NamedFormat
{
    const char* name;
    // Only the format chunk varies; the test adds the RIFF wrapper and the data.
    QByteArray formatChunk;
    const char* shown; // in the player's message
};

void PrintTo(const NamedFormat& c, std::ostream* os)
{
    *os << c.name;
}

// A fixture of its own, because TestWithParam is bound to one parameter type.
class SoundFormatNameTest : public ::testing::TestWithParam<NamedFormat>
{
};

TEST_P(SoundFormatNameTest, ThePlayerIsToldTheFormatInJapanese)
{
    const NamedFormat& c = GetParam();
    // The 3200 bytes of data are there so that the refusal comes from the format and not from an
    // absent or empty data chunk.
    const Result<SoundClip> clip =
        decodeSound(riffWave(c.formatChunk + wavChunk("data", silence(3200))), kPath);
    ASSERT_FALSE(clip.ok());
    EXPECT_EQ(clip.reason(), Failure::Reason::UnknownFormat);
    // The whole message is compared, not a part of it. Passing both strings to one arg call fills
    // %1 and %2 in a single pass, so a percent sign in either text would not be taken for a
    // placeholder.
    EXPECT_EQ(clip.error(), QStringLiteral("効果音ファイルの形式（%1）には対応していません: %2")
                                .arg(QString::fromUtf8(c.shown), kPath));
}

// Bit depth counts as part of the format: tag 1 with 0 bits and tag 3 with 64 bits are refused as
// unknown formats, although other depths under the same tags play.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundFormatNameTest,
    ::testing::Values(
        NamedFormat{"TrueSpeech", wavFormatChunk(0x22, 1, 8000, 1, 1067, 32),
                    "DSP Group TrueSpeech"},
        NamedFormat{"PcmOfNoBits", wavFormatChunk(1, 1, 8000, 0, 16000, 2), "0 ビット PCM"},
        NamedFormat{"SixtyFourBitFloat", wavFormatChunk(3, 1, 8000, 64), "64 ビット浮動小数点"},
        NamedFormat{"MpegLayer2", wavFormatChunk(0x50, 2, 44100, 0, 16000, 1),
                    "MPEG Layer-1 または Layer-2"},
        NamedFormat{"UnnamedTag", wavFormatChunk(0x1234, 1, 8000, 16), "フォーマットタグ 0x1234"}),
    CaseName());

// An MPEG Layer-3 WAV whose first frame is damaged is refused with what the
// decoder found, and the decoder keeps its notes off standard error, which
// the player and the checker write their own messages to.
TEST(SoundDecoder, DamagedMpegLayer3SaysWhyAndNothingOnStandardError)
{
    // The source directory is joined on at compile time, so the test finds the sound whatever
    // directory it is run from.
    QFile fixture(QStringLiteral(LUMIENO_SOURCE_DIR "/tests/platform/sounds/mp3-mono.wav"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray file = fixture.readAll();
    // Skips the four-letter id and the four-byte size to reach the first byte of the chunk's
    // contents.
    const qsizetype data = file.indexOf("data") + 8;
    // A failed search gives -1, hence 7 here, and stops the test before bytes are overwritten in
    // the wrong place. The overwrite swaps 4 bytes for 4, so the sizes in the chunk headers still
    // hold.
    ASSERT_GT(data, 8);
    // The first frame's header, gone.
    file.replace(data, 4, QByteArray(4, '\0'));

    // Receives whatever is written to descriptor 2 during the decode. Redirecting the descriptor
    // also catches output from C libraries, which replacing a C++ stream buffer would miss.
    QTemporaryFile heard;
    ASSERT_TRUE(heard.open());
    // Text already buffered must go to the real standard error first, or it would land in the
    // temporary file and be blamed on the decoder.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, since dup2 closes the one it
    // replaces.
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(heard.handle(), STDERR_FILENO);
    // No assertion may stand between the redirection and its undoing: a failed ASSERT returns at
    // once and would leave later tests writing to the temporary file.
    const Result<SoundClip> clip = decodeSound(file, kPath);
    // Pushes out anything the decoder left in the buffer while the descriptor still points at the
    // temporary file; flushed later, it would escape the check.
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);

    ASSERT_FALSE(clip.ok());
    EXPECT_EQ(clip.reason(), Failure::Reason::Damaged);
    EXPECT_EQ(clip.error(), QStringLiteral("効果音ファイルが壊れています: ") + kPath);
    EXPECT_EQ(clip.failure().detail,
              QStringLiteral("no MPEG Layer-3 frame can be found in its data"));
    // The duplicated descriptor shares its file offset with this one, so reading has to start
    // again from the beginning to see what was written.
    heard.seek(0);
    EXPECT_EQ(heard.readAll(), QByteArray());
}

// The limit counts the decoded samples, not the bytes of the file: 8-bit
// samples take twice their size once decoded.
TEST(SoundDecoder, TheLimitCountsDecodedBytes)
{
    // The limit is inclusive: exactly this many decoded bytes must still be accepted.
    const qint64 limit = kMaxSoundSampleBytes;
    const Result<SoundClip> atTheLimit = decodeSound(pcm(2, 44100, 16, silence(limit)), kPath);
    ASSERT_TRUE(atTheLimit.ok()) << atTheLimit.failure().detail.toStdString();
    // 16-bit input keeps its size when decoded. Equality also needs the limit to be a multiple of
    // the 4-byte stereo frame, as a partial frame would be dropped.
    EXPECT_EQ(atTheLimit->samples.size(), limit);

    // For an even limit, half of it plus one byte decodes to the limit plus 2 bytes, so the clip
    // is refused although its file is only about half as large as the limit.
    const Result<SoundClip> eightBit =
        decodeSound(pcm(1, 44100, 8, QByteArray(limit / 2 + 1, '\x80')), kPath);
    ASSERT_FALSE(eightBit.ok());
    EXPECT_EQ(eightBit.reason(), Failure::Reason::TooLarge);
    EXPECT_TRUE(eightBit.error().endsWith(kPath));
    EXPECT_TRUE(eightBit.failure().detail.contains(QStringLiteral("decoded samples")));
}

// 8-bit samples are unsigned: 0x80 is silence, and each widens to 16 bits
// exactly; the channels stay in their order.
TEST(SoundDecoder, EightBitSamplesWidenExactly)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const Result<SoundClip> clip =
        decodeSound(pcm(2, 8000, 8, QByteArray("\x00\x80\xFF\x81", 4)), kPath);
    ASSERT_TRUE(clip.ok());
    // Four samples of 2 bytes each; this must hold before they are read through a raw pointer
    // below.
    ASSERT_EQ(clip->samples.size(), 8);
    const auto* samples = reinterpret_cast<const qint16*>(clip->samples.constData());
    // Each value is (byte - 128) * 256: 0x00 gives -32768, 0xFF gives 127 * 256 = 32512 and 0x81
    // gives 256. The four bytes are two stereo frames, and since all the values differ, swapped
    // channels or frames would show.
    EXPECT_EQ(std::vector<qint16>(samples, samples + 4),
              (std::vector<qint16>{-32768, 0, 32512, 256}));
}
