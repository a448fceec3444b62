#pragma once

#include <QString>

namespace lumieno {

// The longest name of the lead character, in characters (a surrogate pair is
// one). The name box msg0 is 169 pixels wide in 19-pixel bold gothic: it
// shows about 16 half-width or 8 full-width characters. The name also stands
// for every "＠" of a page, so a longer one would only be cut off in the box
// and make pages type on past their end.
constexpr int kMaxNameLength = 16;

// The name cut to kMaxNameLength characters, never between the halves of a
// surrogate pair.
QString shortenedName(const QString& name);

// True for a name that is empty or holds nothing but spaces (ordinary or
// full-width).
bool isBlankName(const QString& name);
// Given when the name is left blank.
inline const QString kFallbackName = QStringLiteral("ルシファー");
// The name as the game keeps it once the reader has chosen it: a blank one
// is the fallback name; spaces around a real name are kept as they are.
QString chosenName(const QString& name);

// Fits a name being typed to kMaxNameLength characters: what is too much is
// taken from just before the cursor, from what was typed or pasted last,
// never half of a surrogate pair; the cursor moves with the text.
void fitTypedName(QString& text, int& cursor);

} // namespace lumieno
