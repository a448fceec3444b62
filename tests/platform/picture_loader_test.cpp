/*
 * Checks that picture files are recognised by their content, decoded to the right kind and pixels,
 * or refused with a message that names the path. The helpers build the input in memory: encoded()
 * through Qt's writers, gif2x2() and joinIcons() byte by byte for what those writers do not
 * produce. The fixture's write() puts the bytes into a temporary directory, and load() turns the
 * loader's result into a picture and an error text, so an empty picture means a refusal and the
 * tests then compare the reason.
 */
#include "platform/display/picture_loader.h"
#include "support/case_name.h"
#include "support/picture_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// The picture, or an empty one with the reason in *error.
Picture load(const QString& path, QString* error)
{
    // The error is copied out whether or not the load succeeded, so a string reused for several
    // loads tells only of the last one.
    const Result<Picture> loaded = loadPictureFile(path);
    *error = loaded.error();
    return loaded.ok() ? loaded.value() : Picture{};
}

// A small picture whose pixels tell the corners apart.
QImage sample(QImage::Format format = QImage::Format_RGB32, int w = 5, int h = 3)
{
    QImage image(w, h, format);
    // In the default 5 x 3 size no channel leaves 0 to 255: the last pixel is (200, 200, 95). In
    // larger samples qRgb keeps the low eight bits of each channel, so a red of 300 at x = 6
    // becomes 44. All pixels are opaque.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 50, y * 100, 255 - x * 40));
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
    // functions.
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return bytes;
}

// A 2 x 2 GIF with four colours (Qt reads GIF but does not write it). The
// picture data restarts its code table every two pixels, so every code keeps
// three bits.
QByteArray gif2x2()
{
    QByteArray bytes("GIF89a");
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    bytes += QByteArray("\x02\x00\x02\x00\x81\x00\x00", 7); // 2 x 2, 4-colour table
    bytes += QByteArray("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    bytes += QByteArray("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00", 10); // image descriptor
    // With a minimum code size of 2 the colours are codes 0 to 3, clear is 4 and end is 5. Without
    // the second clear the table would fill up to code 7 and the last pixel would need four bits.
    const int codes[] = {4, 0, 1, 4, 2, 3, 5};                           // clear, pixels, end
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    for (int code : codes) {
        // Codes are packed from the lowest bit up and may straddle bytes. The first three, 4, 0
        // and 1, make 4 + (1 << 6) = 0x44 with one bit carried over; the whole list gives 44 A8
        // 15.
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    // Seven codes of three bits are 21 bits, so five are left after two full bytes and go out
    // padded with zeros.
    if (count > 0)
        data.append(char(bits & 0xFF));
    bytes += char(2); // minimum code size
    // The data goes out as one sub-block behind a single length byte, which allows at most 255
    // bytes; here there are 3.
    bytes += char(data.size());
    bytes += data;
    bytes += QByteArray("\x00\x3B", 2);
    return bytes;
}

// One icon file holding the images of several single-image icon files.
QByteArray joinIcons(const QList<QByteArray>& icons)
{
    QByteArray header = QByteArray("\x00\x00\x01\x00", 4);
    // The count is a 16-bit little-endian number written as two bytes with the high one zero, so
    // this holds for up to 255 icons.
    header += char(icons.size());
    header += char(0);
    QByteArray images;
    // The images start behind the 6-byte header and one 16-byte entry for each icon: with three
    // icons at 6 + 48 = 54.
    const qsizetype dataStart = 6 + 16 * icons.size();
    for (const QByteArray& icon : icons) {
        // Each source has a single entry, right behind its header. It is copied whole, so the
        // dimensions and the size stay valid and only the offset at byte 12 needs a new value.
        QByteArray entry = icon.mid(6, 16);
        const quint32 offset = qFromLittleEndian<quint32>(icon.constData() + 6 + 12);
        const quint32 size = qFromLittleEndian<quint32>(icon.constData() + 6 + 8);
        // The offset is taken before this image is appended, so it points to where the image will
        // begin: 54 for the first of three icons, 54 plus the first image's size for the second.
        qToLittleEndian<quint32>(static_cast<quint32>(dataStart + images.size()),
                                 entry.data() + 12);
        header += entry;
        images += icon.mid(offset, size);
    }
    return header + images;
}

class PictureLoaderTest : public ::testing::Test
{
protected:
    // Returns the full path, which the error messages are compared with. Writing to the same name
    // again replaces the old content, as the loops over several inputs rely on.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

struct LosslessCase
{
    const char* format;
    const char* fileName;
};

// The parameter interface is added to the plain fixture, so these tests share write() and the
// temporary directory with the TEST_F ones.
class LosslessBitmap : public PictureLoaderTest, public ::testing::WithParamInterface<LosslessCase>
{
};

} // namespace

TEST_P(LosslessBitmap, LoadsAsABitmapWithItsPixels)
{
    const QImage image = sample();
    const QString path = write(GetParam().fileName, encoded(image, GetParam().format));
    QString error;
    const Picture picture = load(path, &error);
    ASSERT_FALSE(picture.isEmpty()) << error.toStdString();
    EXPECT_EQ(picture.kind, PictureKind::Bitmap);
    EXPECT_EQ(picture.image.format(), QImage::Format_RGB32);
    // ASSERT, because pixel() must not be asked for coordinates outside a picture of another size.
    ASSERT_EQ(picture.image.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(picture.image.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

// The kind is told by the content alone: no extension, or a misleading one.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessBitmap,
    ::testing::Values(LosslessCase{"png", "back01"}, LosslessCase{"bmp", "pibent02"},
                      LosslessCase{"png", "named.bmp"}, LosslessCase{"bmp", "named.png"}),
    [](const ::testing::TestParamInfo<LosslessCase>& lossless) {
        // gtest takes only letters, digits and underscores in a test name, and some of the file
        // names have a dot.
        return std::string(lossless.param.format) + "_" + textCaseName(lossless.param.fileName);
    });

TEST_F(PictureLoaderTest, LoadsAGifAsABitmap)
{
    QString error;
    const Picture picture = load(write("gif", gif2x2()), &error);
    ASSERT_FALSE(picture.isEmpty()) << error.toStdString();
    EXPECT_EQ(picture.kind, PictureKind::Bitmap);
    ASSERT_EQ(picture.image.size(), QSize(2, 2));
    // The four colours differ, so a picture that is mirrored, or has its rows or colour channels
    // swapped, fails.
    EXPECT_EQ(picture.image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(picture.image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(picture.image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(PictureLoaderTest, LoadsAJpegAsABitmap)
{
    QImage image(16, 8, QImage::Format_RGB32);
    // JPEG is lossy, so the picture is one flat colour and each channel may be off by up to 6.
    image.fill(qRgb(200, 40, 90));
    QString error;
    const Picture picture = load(write("jpeg", encoded(image, "jpeg")), &error);
    ASSERT_FALSE(picture.isEmpty()) << error.toStdString();
    EXPECT_EQ(picture.kind, PictureKind::Bitmap);
    EXPECT_EQ(picture.image.format(), QImage::Format_RGB32);
    ASSERT_EQ(picture.image.size(), QSize(16, 8));
    const QRgb pixel = picture.image.pixel(7, 3);
    EXPECT_NEAR(qRed(pixel), 200, 6);
    EXPECT_NEAR(qGreen(pixel), 40, 6);
    EXPECT_NEAR(qBlue(pixel), 90, 6);
}

TEST_F(PictureLoaderTest, LoadsAnIconWithItsMaskAsAlpha)
{
    QImage image = sample(QImage::Format_ARGB32, 16, 16);
    // The rest of the sample is opaque, so an alpha of 0 in these two corners can only come from
    // the icon's own transparency.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(15, 15, qRgba(0, 0, 0, 0));
    QString error;
    const Picture picture = load(write("icon", encoded(image, "ico")), &error);
    ASSERT_FALSE(picture.isEmpty()) << error.toStdString();
    EXPECT_EQ(picture.kind, PictureKind::Icon);
    EXPECT_EQ(picture.image.format(), QImage::Format_ARGB32);
    ASSERT_EQ(picture.image.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(picture.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.image.pixel(15, 15)), 0);
    EXPECT_EQ(picture.image.pixel(3, 2), image.pixel(3, 2));
}

TEST_F(PictureLoaderTest, TakesTheLargestImageOfAnIcon)
{
    const QImage small = sample(QImage::Format_ARGB32, 16, 16);
    QImage large(32, 32, QImage::Format_ARGB32);
    large.fill(qRgba(10, 20, 30, 255));
    // The large image stands in the middle, so taking simply the first or the last one fails. The
    // small sample has (250, 244, 55) at the pixel checked below, far from the large one's colour.
    const QByteArray icons =
        joinIcons({encoded(small, "ico"), encoded(large, "ico"), encoded(small, "ico")});
    QString error;
    const Picture picture = load(write("icons", icons), &error);
    ASSERT_FALSE(picture.isEmpty()) << error.toStdString();
    EXPECT_EQ(picture.kind, PictureKind::Icon);
    ASSERT_EQ(picture.image.size(), QSize(32, 32));
    EXPECT_EQ(picture.image.pixel(5, 5), qRgba(10, 20, 30, 255));
}

TEST_F(PictureLoaderTest, MissingAndUnreadableFilesNameThePath)
{
    const QString missing = m_dir.filePath("img/back09");
    QString error;
    EXPECT_TRUE(load(missing, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("画像ファイルが見つかりません: ") + missing);

    // A folder exists but is no regular file, so it gets a message of its own and not the one for
    // a missing file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    const QString folder = m_dir.filePath("folder");
    EXPECT_TRUE(load(folder, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("画像ファイルが通常のファイルではありません: ") + folder);
}

TEST_F(PictureLoaderTest, UnknownContentIsRefused)
{
    // The inputs fall just short of a known signature: nothing at all, half of "BM", a GIF version
    // that does not exist. The PPM is a sound picture that Qt can write, yet not one of the
    // formats the loader takes.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("B"), QByteArray("hello, world"),
                                    QByteArray("GIF88a......"), encoded(sample(), "ppm")}) {
        const QString path = write("unknown", bytes);
        QString error;
        EXPECT_TRUE(load(path, &error).isEmpty()) << bytes.left(8).toHex().data();
        EXPECT_EQ(error, QStringLiteral("画像ファイルの形式が分かりません: ") + path);
    }
}

TEST_F(PictureLoaderTest, AHugeDeclaredSizeIsRefusedBeforeDecoding)
{
    // 100000 x 100000 is ten thousand million pixels, 40 GB at four bytes each. The message has to
    // be that of a picture too large, not of a damaged one.
    const QString path = write("huge", bmpDeclaring(100000, 100000));
    QString error;
    EXPECT_TRUE(load(path, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("画像ファイルが大きすぎます: ") + path);

    // The largest side accepted still loads.
    QImage widest(kMaxPictureSide, 1, QImage::Format_RGB32);
    widest.fill(qRgb(1, 2, 3));
    const Picture picture = load(write("widest", encoded(widest, "png")), &error);
    EXPECT_EQ(picture.image.size(), widest.size()) << error.toStdString();

    // One pixel past the limit on one side and a single row high: the limit holds for each side,
    // however small the area.
    const QString wide = write("wide", bmpDeclaring(kMaxPictureSide + 1, 1));
    EXPECT_TRUE(load(wide, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("画像ファイルが大きすぎます: ") + wide);
}

TEST_F(PictureLoaderTest, AZeroSizeIsDamaged)
{
    // The signature is a known one, so this counts as damaged and not as an unknown format.
    const QString path = write("zero", bmpDeclaring(0, 0));
    QString error;
    EXPECT_TRUE(load(path, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("画像ファイルが壊れています: ") + path);
}

// Garbage behind a known signature, and every format cut short at several
// points: never a crash, and a refusal names the file as damaged.
TEST_F(PictureLoaderTest, TruncatedAndGarbageFilesAreDamaged)
{
    const QImage image = sample(QImage::Format_ARGB32, 40, 30);
    const QList<std::pair<const char*, QByteArray>> files = {
        {"png", encoded(image, "png")}, {"bmp", encoded(image, "bmp")},   {"gif", gif2x2()},
        {"ico", encoded(image, "ico")}, {"jpeg", encoded(image, "jpeg")},
    };
    for (const auto& [format, bytes] : files) {
        // Eight bytes still hold the signature of every format here, so even the shortest cut must
        // be told as damaged and not as unknown. The last length drops a single byte, which for
        // the GIF is only its end mark.
        for (const qsizetype length :
             {qsizetype(8), qsizetype(20), bytes.size() / 2, bytes.size() - 1}) {
            const QString path = write("cut", bytes.left(length));
            QString error;
            const Picture picture = load(path, &error);
            if (picture.isEmpty()) {
                EXPECT_EQ(error, QStringLiteral("画像ファイルが壊れています: ") + path)
                    << format << " cut at " << length;
            } else {
                // Some decoders show what arrived of a cut picture; then it
                // has its declared size.
                EXPECT_TRUE(picture.image.size() == image.size() ||
                            picture.image.size() == QSize(2, 2))
                    << format << " cut at " << length;
            }
        }
    }
    // Garbage may be read as any size, so the check asks only for a refusal that ends with the
    // path, whatever the reason given. The icon's signature needs its length because it contains
    // zeros.
    for (const QByteArray& magic :
         {QByteArray("BM"), QByteArray("\xFF\xD8\xFF"), QByteArray("GIF89a"), QByteArray("\x89PNG"),
          QByteArray("\x00\x00\x01\x00", 4)}) {
        const QString path = write("garbage", magic + QByteArray(200, '\xA5'));
        QString error;
        EXPECT_TRUE(load(path, &error).isEmpty()) << magic.toHex().data();
        EXPECT_TRUE(error.endsWith(path)) << error.toStdString();
    }
}
