#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace lumieno {

// The scene at the top of the game window: 600 x 400 pixels in three columns
// 200 pixels wide, left x 0, middle x 200, right x 400.
constexpr QSize kSceneSize{600, 400};
constexpr QRect kSceneRect{QPoint(0, 0), kSceneSize};
constexpr int kColumnCount = 3;
constexpr int kColumnWidth = 200;
// A sprite fills its column.
constexpr QSize kSpriteSize{kColumnWidth, 400};
// The sprite surfaces chara(0) to chara(22): the cast set's 21 slots and two
// that are never loaded.
constexpr int kSpriteSurfaces = 23;

// The largest picture the scene decodes: four times the scene each way, room
// for pictures drawn large and scaled down into a column, at four bytes a
// pixel (15 MB).
constexpr qint64 kMaxScenePictureBytes = qint64(4 * 600) * (4 * 400) * 4;
// What the pictures held at once by one game window (the background, the
// event picture and the cast set's sprites) may take in all: 128 MiB, room for
// sixteen full cast sets of 21 sprites of 200 x 400 (108 MB).
constexpr qint64 kScenePictureBudgetBytes = qint64(128) << 20;

} // namespace lumieno
