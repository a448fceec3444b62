#pragma once

#include <QString>

namespace lumieno {

// How much of a scenario line, or of an argument taken from one, a message
// quotes: enough to recognise it, never so much that the message cannot be
// read.
constexpr int kQuotedCharacters = 80;

// The text cut after maxCharacters characters (a surrogate pair is never
// split), with "…" marking the cut; shorter text comes back as it is.
QString elided(const QString& text, int maxCharacters = kQuotedCharacters);

// The text with every control character but the tab shown as a visible sign,
// so that a quoted line or argument never acts on the terminal or the window
// that shows it: C0 controls and DEL as their Unicode control pictures (a NUL
// byte as "␀", an escape as "␛"), the other controls as "<U+0085>".
QString visibleText(const QString& text);

} // namespace lumieno
