/*
 * Checks the reading of WAV headers and the loading of clips against files put together byte by
 * byte. The helpers nest: one frames any chunk, two build format chunks on top of it, and riff
 * wraps the result as a whole file. The table test writes each byte string to a temporary file and
 * expects either a duration or a failure naming the path. Separate tests cover a missing file, an
 * oversized data chunk and the samples of a loaded clip.
 */
#include "platform/wav_info.h"
#include "support/case_name.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// Frames a body as id, little-endian size and bytes. The id must hold at least four characters,
// since exactly four are copied. Leaving declared at its default writes the body's true length;
// another value lets the header lie, as in TruncatedData, where 4000 bytes are declared as 16000.
QByteArray chunk(const char* id, const QByteArray& body, quint32 declared = 0xFFFFFFFF)
{
    QByteArray bytes(id, 4);
    char size[4];
    qToLittleEndian<quint32>(declared == 0xFFFFFFFF ? static_cast<quint32>(body.size()) : declared,
                             size);
    bytes.append(size, 4);
    bytes += body;
    // RIFF chunks start on even offsets, so an odd body gets a pad byte that the size doesn't
    // count. "odd" declares 3 bytes but takes up 4.
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// A format chunk; a byte rate or block align of 0 is computed from the rest.
QByteArray fmtChunk(quint16 format, quint16 channels, quint32 rate, quint16 bits,
                    quint32 byteRate = 0, quint16 blockAlign = 0)
{
    // Field offsets are fixed: format 0, channels 2, sample rate 4, byte rate 8, block align 12,
    // bits 14.
    QByteArray body(16, '\0');
    char* d = body.data();
    qToLittleEndian<quint16>(format, d);
    qToLittleEndian<quint16>(channels, d + 2);
    qToLittleEndian<quint32>(rate, d + 4);
    // For 8000 Hz, mono, 16-bit this gives 8000 * 1 * 16 / 8 = 16000 bytes a second, and the block
    // align below gives 2. Passing other values makes a header that contradicts itself.
    qToLittleEndian<quint32>(byteRate ? byteRate : rate * channels * bits / 8, d + 8);
    qToLittleEndian<quint16>(blockAlign ? blockAlign : static_cast<quint16>(channels * bits / 8),
                             d + 12);
    qToLittleEndian<quint16>(bits, d + 14);
    return chunk("fmt ", body);
}

// The extensible format chunk, naming PCM or float in its sub-format.
QByteArray extensibleChunk(quint16 subFormat, quint16 channels, quint32 rate, quint16 bits)
{
    // Dropping the first 8 bytes removes the id and size that fmtChunk added, leaving its bare
    // 16-byte body to be framed again with the extension.
    QByteArray body = fmtChunk(0xFFFE, channels, rate, bits).mid(8);
    QByteArray extension(24, '\0');
    // The extension's size field doesn't count itself: 24 bytes less 2 is 22.
    qToLittleEndian<quint16>(22, extension.data());
    qToLittleEndian<quint16>(bits, extension.data() + 2);
    qToLittleEndian<quint16>(subFormat, extension.data() + 8);
    return chunk("fmt ", body + extension);
}

QByteArray riff(const QByteArray& chunks)
{
    return chunk("RIFF", QByteArray("WAVE") + chunks);
}

struct WavCase
{
    const char* name;
    QByteArray bytes;
    bool valid;
    int durationMs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of WavCase.
// Failures then show the case name instead of the raw bytes.
void PrintTo(const WavCase& c, std::ostream* os)
{
    *os << c.name;
}

class WavInfoTest : public testing::TestWithParam<WavCase>
{
protected:
    // Each test gets its own fixture object, so each case has a fresh folder, removed along with
    // the fixture.
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(WavInfoTest, ReadsTheLengthFromTheHeader)
{
    const QString path = m_dir.filePath("se01.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // Closing flushes the bytes, so that the reader opening the path sees the whole file.
    file.close();
    const Result<WavInfo> info = readWavInfo(path);
    EXPECT_EQ(info.ok(), GetParam().valid) << info.failure().detail.toStdString();
    // A failed result is never dereferenced; it counts as 0, which is what the invalid rows hold.
    // Only whole frames count: in PartialLastFrameLeftOut, 16002 bytes at 4 bytes a frame make
    // 4000 frames, and at 8000 Hz that is 500 ms.
    EXPECT_EQ(info.ok() ? info->durationMs : 0, GetParam().durationMs);
    if (!info.ok()) {
        EXPECT_TRUE(info.error().endsWith(path)) << info.error().toStdString();
        EXPECT_FALSE(info.failure().detail.isEmpty());
    }
}

// 8000 Hz, 16-bit mono: 16000 bytes a second.
INSTANTIATE_TEST_SUITE_P(
    Table, WavInfoTest,
    testing::Values(
        WavCase{"OneSecondPcm",
                riff(fmtChunk(1, 1, 8000, 16) + chunk("data", QByteArray(16000, '\0'))), true,
                1000},
        WavCase{"StereoQuarterSecond",
                riff(fmtChunk(1, 2, 22050, 16) + chunk("data", QByteArray(22050, '\0'))), true,
                250},
        WavCase{"OtherChunksSkipped",
                riff(fmtChunk(1, 1, 8000, 16) + chunk("LIST", "odd") +
                     chunk("data", QByteArray(8000, '\0'))),
                true, 500},
        WavCase{"EightBit", riff(fmtChunk(1, 1, 8000, 8) + chunk("data", QByteArray(4000, '\x80'))),
                true, 500},
        WavCase{"TwentyFourBit",
                riff(fmtChunk(1, 2, 8000, 24) + chunk("data", QByteArray(48000, '\0'))), true,
                1000},
        WavCase{"Float", riff(fmtChunk(3, 1, 8000, 32) + chunk("data", QByteArray(32000, '\0'))),
                true, 1000},
        WavCase{"ExtensiblePcm",
                riff(extensibleChunk(1, 1, 8000, 16) + chunk("data", QByteArray(16000, '\0'))),
                true, 1000},
        WavCase{"PartialLastFrameLeftOut",
                riff(fmtChunk(1, 2, 8000, 16) + chunk("data", QByteArray(16002, '\0'))), true, 500},
        // The declared data runs past the end of the file.
        WavCase{"TruncatedData",
                riff(fmtChunk(1, 1, 8000, 16) + chunk("data", QByteArray(4000, '\0'), 16000)),
                false, 0},
        WavCase{"ByteRateOfOne",
                riff(fmtChunk(1, 1, 8000, 16, 1) + chunk("data", QByteArray(16000, '\0'))), false,
                0},
        WavCase{"BlockAlignDisagrees",
                riff(fmtChunk(1, 2, 8000, 16, 32000, 2) + chunk("data", QByteArray(16000, '\0'))),
                false, 0},
        WavCase{"SampleRateZero",
                riff(fmtChunk(1, 1, 0, 16) + chunk("data", QByteArray(16000, '\0'))), false, 0},
        WavCase{"NoChannels",
                riff(fmtChunk(1, 0, 8000, 16, 16000, 2) + chunk("data", QByteArray(16000, '\0'))),
                false, 0},
        WavCase{"TwelveBit",
                riff(fmtChunk(1, 1, 8000, 12, 16000, 2) + chunk("data", QByteArray(16000, '\0'))),
                false, 0},
        WavCase{"ChunkPastTheEnd", riff(fmtChunk(1, 1, 8000, 16) + chunk("LIST", "abcd", 1000000)),
                false, 0},
        WavCase{"DataWithoutSamples",
                riff(fmtChunk(1, 1, 8000, 16) + chunk("data", QByteArray(), 16000)), false, 0},
        WavCase{"DataBeforeFormat",
                riff(chunk("data", QByteArray(16000, '\0')) + fmtChunk(1, 1, 8000, 16)), false, 0},
        WavCase{"CompressedFormat",
                riff(fmtChunk(2, 1, 8000, 4) + chunk("data", QByteArray(16000, '\0'))), false, 0},
        WavCase{"ShortFormatChunk", riff(chunk("fmt ", QByteArray(8, '\1'))), false, 0},
        WavCase{"Garbage", QByteArray(64, '\x5A'), false, 0},
        WavCase{"Empty", QByteArray(), false, 0},
        WavCase{"HeaderOnly", QByteArray("RIFF\0\0\0\0WAVE", 12), false, 0}),
    CaseName());

TEST(WavInfo, AMissingFileIsNoClip)
{
    QTemporaryDir dir;
    // The folder snd is never created, so the path lacks both its folder and its file.
    const Result<WavInfo> info = readWavInfo(dir.filePath("snd/none.wav"));
    ASSERT_FALSE(info.ok());
    EXPECT_EQ(info.reason(), Failure::Reason::Missing);
}

// A data chunk over the limit is refused before any of it is read (the file
// is sparse: it takes no room on the disk).
TEST(WavInfo, AHugeClipIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.wav");
    const qint64 dataBytes = qint64(1536) << 20;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the headers are written: the data chunk has an empty body but declares 1.5 GiB.
    file.write(riff(fmtChunk(1, 2, 44100, 16) +
                    chunk("data", QByteArray(), static_cast<quint32>(dataBytes))));
    // Growing the file makes the declared length true, so the refusal must come from the size and
    // not from truncated data.
    ASSERT_TRUE(file.resize(file.size() + dataBytes));
    file.close();
    // The braced list holds its own copies of both failures, so they outlive the results they came
    // from.
    for (const Failure& failed : {readWavInfo(path).failure(), loadWavClip(path).failure()}) {
        EXPECT_EQ(failed.reason, Failure::Reason::TooLarge);
        EXPECT_TRUE(failed.message.endsWith(path)) << failed.message.toStdString();
    }
}

TEST(WavInfo, AClipIsLoadedWithItsSamples)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("se.wav");
    QByteArray samples;
    // The pattern repeats every 251 bytes, out of step with power-of-two block sizes, so a shifted
    // or repeated block would change the samples.
    for (int i = 0; i < 800; ++i)
        samples += char(i % 251);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The one-byte LIST chunk brings a pad byte in front of the data chunk. A reader that forgot
    // it would look for the next chunk one byte early.
    file.write(riff(fmtChunk(1, 1, 8000, 8) + chunk("LIST", "x") + chunk("data", samples)));
    file.close();
    const Result<WavClip> clip = loadWavClip(path);
    ASSERT_TRUE(clip.ok()) << clip.error().toStdString();
    EXPECT_EQ(clip->data, samples);
    EXPECT_EQ(clip->info.format.sample, WavFormat::Sample::UInt8);
    EXPECT_EQ(clip->info.format.sampleRate, 8000);
    // 800 samples of one byte at 8000 Hz last 100 ms.
    EXPECT_EQ(clip->info.durationMs, 100);
}
