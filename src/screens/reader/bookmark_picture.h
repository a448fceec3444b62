#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QWidget;

namespace lumieno {

// The small picture a bookmark keeps of its page: the game window's content
// (the scene with the chapter title and the balloon over it, the name and
// the text box) as the reader sees it, a fifth of its size.
constexpr QSize kBookmarkPictureSize(120, 104);

QImage bookmarkPicture(QWidget& content);

// The picture as its file holds it (PNG), and back; a null image for bytes
// that are no picture of that size.
QByteArray bookmarkPictureBytes(const QImage& picture);
QImage bookmarkPictureFrom(const QByteArray& bytes);

} // namespace lumieno
