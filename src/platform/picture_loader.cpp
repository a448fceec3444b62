#include "picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <climits>

namespace lumieno {

namespace {

// Enough for the largest accepted picture at four bytes a pixel, in MiB.
constexpr int kAllocationLimitMb =
    int(qint64(kMaxPictureSide) * kMaxPictureSide * 4 / (1024 * 1024)) + 1;

// The image format named by a file's first bytes, or an empty name.
QByteArray formatOf(const QByteArray& head)
{
    if (head.startsWith("BM"))
        return "bmp";
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith("\x89PNG"))
        return "png";
    if (head.startsWith(QByteArrayView("\x00\x00\x01\x00", 4)))
        return "ico";
    return {};
}

// The size a BMP header declares. Qt's BMP reader gives no size for a header
// it finds implausible, which would make a huge picture look merely damaged.
QSize declaredBmpSize(const QByteArray& head)
{
    if (head.size() < 26)
        return {};
    const char* d = head.constData();
    const quint32 headerSize = qFromLittleEndian<quint32>(d + 14);
    if (headerSize == 12) // the old OS/2 header: 16-bit sizes
        return QSize(qFromLittleEndian<quint16>(d + 18), qFromLittleEndian<quint16>(d + 20));
    const qint64 width = qFromLittleEndian<qint32>(d + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(d + 22)));
    return QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX)));
}

bool sizeAccepted(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide;
}

} // namespace

Picture loadPictureFile(const QString& path, QString* error)
{
    const auto fail = [&](const char* text) {
        if (error)
            *error = QString::fromUtf8(text).arg(path);
        return Picture{};
    };

    const QFileInfo info(path);
    if (!info.exists())
        return fail("画像ファイルが見つかりません: %1");
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return fail("画像ファイルを読み込めません: %1");

    const QByteArray head = file.peek(26);
    const QByteArray format = formatOf(head);
    if (format.isEmpty())
        return fail("画像ファイルの形式が分かりません: %1");

    // The format is set from the content and never guessed again by the
    // reader, so a file is decoded only by the handler its bytes call for.
    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!reader.canRead())
        return fail("画像ファイルが壊れています: %1");

    // An icon file can hold several images; the largest is used (the first
    // of equal ones), as it has the most detail for resizing.
    if (format == "ico") {
        int best = -1;
        qint64 bestArea = -1;
        for (int i = 0; i < reader.imageCount(); ++i) {
            if (!reader.jumpToImage(i))
                break;
            const QSize size = reader.size();
            const qint64 area = qint64(size.width()) * size.height();
            if (sizeAccepted(size) && area > bestArea) {
                best = i;
                bestArea = area;
            }
        }
        reader.jumpToImage(std::max(best, 0));
    }

    // The declared size is checked before any pixel memory is taken. A
    // handler that cannot tell the size beforehand is held by the allocation
    // limit and by the check after decoding.
    QSize declared = reader.size();
    if (!declared.isValid() && format == "bmp")
        declared = declaredBmpSize(head);
    if (declared.isValid() && !sizeAccepted(declared)) {
        if (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide)
            return fail("画像ファイルが大きすぎます: %1");
        return fail("画像ファイルが壊れています: %1");
    }

    const QImage image = reader.read();
    if (image.isNull())
        return fail("画像ファイルが壊れています: %1");
    if (!sizeAccepted(image.size()))
        return fail("画像ファイルが大きすぎます: %1");

    return format == "ico" ? Picture::icon(image) : Picture::bitmap(image);
}

} // namespace lumieno
