#pragma once

#include <QString>

namespace lumieno::check {

// The name box is 169 pixels wide, in the proportional Gothic face, bold, at
// 19 pixels.
constexpr int kNameBoxWidth = 169;
constexpr int kNameFontPixels = 19;

// The width of the speaker's name in the name box's font. Needs a
// QGuiApplication.
int speakerWidth(const QString& speaker);

} // namespace lumieno::check
