/*
 * Converts images to their kind's pixel format; a null image stays null, so isEmpty() holds.
 */
#include "picture.h"

namespace lumieno {

Picture Picture::bitmap(QImage image)
{
    return Picture{PictureKind::Bitmap, image.convertToFormat(QImage::Format_RGB32)};
}

Picture Picture::icon(QImage image)
{
    return Picture{PictureKind::Icon, image.convertToFormat(QImage::Format_ARGB32)};
}

} // namespace lumieno
