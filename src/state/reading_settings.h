#pragma once

#include <QString>

namespace lumieno {

class SettingsStore;

// How the reader reads, kept in a section of its own beside the game's
// settings: "Skip_unread" 1 makes Ctrl and Tab skip pages never read too, as
// Shift and Tab always does (0, the default, stops skipping at the first
// unread page). Only an edit of the store sets it.
inline const QString kReadingSection = QStringLiteral("reading");
inline const QString kKeySkipUnread = QStringLiteral("Skip_unread");

// Anything but 1 reads as off. Never writes.
bool readSkipUnread(SettingsStore& store);

} // namespace lumieno
