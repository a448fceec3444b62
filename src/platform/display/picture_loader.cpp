#include "picture_loader.h"

#include "platform/files/regular_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <climits>

namespace lumieno {

namespace {

const QString kNoun = QStringLiteral("画像ファイル");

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

qint64 decodedBytes(const QSize& size)
{
    return qint64(size.width()) * size.height() * 4;
}

} // namespace

Result<QByteArray> readPictureFile(const QString& path, qint64 maxBytes)
{
    // No picture that fits the limit needs a much larger file (an icon file
    // may hold several sizes of one picture); what is larger is not read.
    return readRegularFile(path, kNoun, 2 * std::min(maxBytes, kMaxPictureSideBytes) + (1 << 20));
}

Result<Picture> loadPictureFile(const QString& path, qint64 maxBytes)
{
    const Result<QByteArray> file = readPictureFile(path, maxBytes);
    if (!file)
        return file.failure();
    return decodePicture(file.value(), path, maxBytes);
}

Result<Picture> decodePicture(const QByteArray& bytes, const QString& path, qint64 maxBytes)
{
    const auto fail = [&](Failure::Reason reason, const char* text) {
        return failure(reason, QString::fromUtf8(text).arg(path));
    };
    const auto tooLarge = [&] {
        return fail(Failure::Reason::TooLarge, "画像ファイルが大きすぎます: %1");
    };
    const auto damaged = [&] {
        return fail(Failure::Reason::Damaged, "画像ファイルが壊れています: %1");
    };

    const QByteArray head = bytes.left(26);
    const QByteArray format = formatOf(head);
    if (format.isEmpty())
        return fail(Failure::Reason::UnknownFormat, "画像ファイルの形式が分かりません: %1");

    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    // The format is set from the content and never guessed again by the
    // reader, so a file is decoded only by the handler its bytes call for:
    // the image plugins other than that one are never loaded.
    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    // The decoders themselves refuse to take more than the limit, also where
    // they cannot tell the size beforehand.
    const qint64 limitMb = (std::min(maxBytes, kMaxPictureSideBytes) + (1 << 20) - 1) >> 20;
    reader.setAllocationLimit(static_cast<int>(std::max<qint64>(limitMb, 1)));
    if (!reader.canRead())
        return damaged();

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
            if (sizeAccepted(size) && decodedBytes(size) <= maxBytes && area > bestArea) {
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
    if (declared.isValid()) {
        if (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide ||
            (sizeAccepted(declared) && decodedBytes(declared) > maxBytes))
            return tooLarge();
        if (!sizeAccepted(declared))
            return damaged();
    }

    const QImage image = reader.read();
    if (image.isNull())
        return damaged();
    if (!sizeAccepted(image.size()) || decodedBytes(image.size()) > maxBytes)
        return tooLarge();

    return format == "ico" ? Picture::icon(image) : Picture::bitmap(image);
}

} // namespace lumieno
