#pragma once

#include "screens/actions/reader_action.h"

#include <QString>
#include <span>
#include <variant>

namespace lumieno {

// The rows of the reader's menu, top to bottom.
enum class MenuRow
{
    Reading,     // the backlog, skipping, automatic advance, copying
    GoingBack,   // back a page and the bookmarks
    View,        // the settings, full screen, the scale
    Volume,      // the game's sounds
    ReadAloud,   // reading aloud
    VoiceRate,   // the voice's speed
    VoiceVolume, // the voice's loudness
    Dictionary,  // each page onto the clipboard
    Leave,       // back to the title, and the menu's own way out
};

// What the menu sets beside the reader's actions: the voice's speed and
// loudness, and each page onto the clipboard for a reader's dictionary.
enum class MenuSetting
{
    VoiceSlower,
    VoiceFaster,
    VoiceQuieter,
    VoiceLouder,
    CopyPages,
};

struct MenuRowInfo
{
    MenuRow row;
    QString heading;
    // Its entries at the row's right end.
    bool trailing = false;
};

// One entry: an action of the window in front (shown where the window
// offers it, greyed where it cannot act now) or a setting of the menu's
// own (shown where the window offers it to the menu).
struct MenuEntry
{
    MenuRow row;
    std::variant<ReaderAction, MenuSetting> what;
    // On its face; what a screen reader says is the action's label, or name.
    QString text;
    QString name = {};
    // The menu closes first and reading goes on (a choice that leaves the
    // menu); otherwise it stays open, showing what changed (a setting).
    bool closes = false;
};

// Every row, top to bottom, and every entry, row by row in the order shown.
std::span<const MenuRowInfo> menuRows();
std::span<const MenuEntry> menuEntries();

} // namespace lumieno
