#include "bookmark_picture.h"

#include <QBuffer>
#include <QPixmap>
#include <QWidget>

namespace lumieno {

QImage bookmarkPicture(QWidget& content)
{
    // At whatever scale the window stands, the picture is of one size.
    QImage shot = content.grab().toImage();
    shot.setDevicePixelRatio(1.0);
    return shot.scaled(kBookmarkPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QByteArray bookmarkPictureBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage bookmarkPictureFrom(const QByteArray& bytes)
{
    QImage picture;
    // The bytes are the file the bookmark was kept with (its check holds),
    // and only a picture of the one size is shown.
    if (!picture.loadFromData(bytes, "PNG") || picture.size() != kBookmarkPictureSize)
        return {};
    return picture;
}

} // namespace lumieno
