#pragma once

#include <QString>
#include <QStringView>

namespace lumieno {

// The small rules of kana that the reading of a page and the game's readings
// file share.

// Hiragana as katakana (ゝ and ゞ too); everything else as it is.
QString toKatakana(QStringView text);
// Half-width katakana and their marks as full-width (ｿｰﾀﾞ is ソーダ),
// full-width digits and Latin letters as ASCII; everything else as it is.
QString widthFolded(QStringView text);
// Whether the text is kana alone: hiragana, katakana, the long vowel mark and
// the middle dot (half-width kana too). The empty text is not.
bool isKana(QStringView text);

} // namespace lumieno
