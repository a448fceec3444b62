#pragma once

#include "picture.h"

#include <QString>

namespace lumieno {

// Largest picture accepted, in pixels a side: a damaged header that declares
// a huge size is refused before any memory is taken for it.
constexpr int kMaxPictureSide = 8192;

// Loads a picture file whose kind is told by its content (the game's picture
// files have no extension): BMP, JPEG, GIF and PNG give a bitmap, ICO an icon.
// On failure returns an empty picture and sets *error to a Japanese message
// naming the path ("画像ファイルが見つかりません: <path>" and the like).
Picture loadPictureFile(const QString& path, QString* error);

} // namespace lumieno
