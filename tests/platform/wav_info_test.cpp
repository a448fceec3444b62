#include "platform/wav_info.h"
#include "support/case_name.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

QByteArray chunk(const char* id, const QByteArray& body, quint32 declared = 0xFFFFFFFF)
{
    QByteArray bytes(id, 4);
    char size[4];
    qToLittleEndian<quint32>(declared == 0xFFFFFFFF ? static_cast<quint32>(body.size()) : declared,
                             size);
    bytes.append(size, 4);
    bytes += body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray fmtChunk(quint16 format, quint16 channels, quint32 rate, quint16 bits)
{
    QByteArray body(16, '\0');
    char* d = body.data();
    qToLittleEndian<quint16>(format, d);
    qToLittleEndian<quint16>(channels, d + 2);
    qToLittleEndian<quint32>(rate, d + 4);
    qToLittleEndian<quint32>(rate * channels * bits / 8, d + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * bits / 8), d + 12);
    qToLittleEndian<quint16>(bits, d + 14);
    return chunk("fmt ", body);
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

void PrintTo(const WavCase& c, std::ostream* os)
{
    *os << c.name;
}

class WavInfoTest : public testing::TestWithParam<WavCase>
{
protected:
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(WavInfoTest, ReadsTheLengthFromTheHeader)
{
    const QString path = m_dir.filePath("se01.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();
    const WavInfo info = readWavInfo(path);
    EXPECT_EQ(info.valid, GetParam().valid);
    EXPECT_EQ(info.durationMs, GetParam().durationMs);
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
        WavCase{"TruncatedData",
                riff(fmtChunk(1, 1, 8000, 16) + chunk("data", QByteArray(4000, '\0'), 16000)), true,
                250},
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
    const WavInfo info = readWavInfo(dir.filePath("snd/none.wav"));
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.durationMs, 0);
}
