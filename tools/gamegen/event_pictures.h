#pragma once

#include <QImage>

namespace gamegen {

// Event pictures pibent01 .. pibent06. Some are laid over the background on
// the colour key; keyedEventPicture tells which.
constexpr int kEventPictureCount = 6;
QImage paintEventPicture(int number);
bool keyedEventPicture(int number);

} // namespace gamegen
