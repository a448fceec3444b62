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

} // namespace lumieno
