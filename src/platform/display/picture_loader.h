#pragma once

#include "picture.h"
#include "platform/host/result.h"

#include <QString>

namespace lumieno {

// Largest picture accepted, in pixels a side: a damaged header that declares
// a huge size is refused before any memory is taken for it.
constexpr int kMaxPictureSide = 8192;
// What a picture of the largest side takes at four bytes a pixel.
constexpr qint64 kMaxPictureSideBytes = qint64(kMaxPictureSide) * kMaxPictureSide * 4;

// Loads a picture file whose kind is told by its content (the game's picture
// files have no extension): BMP, JPEG, GIF and PNG give a bitmap, ICO an icon.
// Only a regular file is opened. A picture whose decoded pixels would take
// more than maxBytes (four bytes a pixel) is refused before it is decoded. The
// failure is a Japanese message naming the path ("画像ファイルが見つかりません:
// <path>" and the like).
Result<Picture> loadPictureFile(const QString& path, qint64 maxBytes = kMaxPictureSideBytes);

// The two halves of loadPictureFile, for a picture kept as its file until its
// pixels are needed: the file read whole (a regular file only, no larger than
// a picture within maxBytes may take), and its bytes decoded. path names the
// file in a failure; the same bytes always decode to the same picture.
Result<QByteArray> readPictureFile(const QString& path, qint64 maxBytes = kMaxPictureSideBytes);
Result<Picture> decodePicture(const QByteArray& file, const QString& path,
                              qint64 maxBytes = kMaxPictureSideBytes);

} // namespace lumieno
