#pragma once

#include <QLatin1String>
#include <QString>
#include <optional>
#include <span>

namespace lumieno {

// What the reader can ask of the program, whatever asks it: a key, a click,
// the wheel, the reader's menu or a game controller. Each window says which
// of them it offers and what each does there (ActionSet); the keys, clicks
// and wheel turns that set them off by default are in default_bindings.cpp.
// The text id is stable, for whoever maps other input to them by name.
enum class ReaderAction
{
    // Reading the story.
    NextPage,        // "next-page": a waiting page moves on
    FinishPage,      // "finish-page": the rest of a page being typed at once
    SkipReadHeld,    // "skip-read-held": skips the pages read while held
    SkipAllHeld,     // "skip-all-held": skips every page, read or not, while held
    SkipRead,        // "skip-read": skips the pages read, until asked again
    SkipAll,         // "skip-all": skips every page, read or not, until asked again
    AutoAdvance,     // "auto-advance": automatic advance on or off
    Backlog,         // "backlog": the pages read, over a waiting page
    Copy,            // "copy": the page on screen onto the clipboard
    Settings,        // "settings": the settings dialog
                     // The view, in every window.
    FullScreen,      // "full-screen": the game window full screen, or back
    LeaveFullScreen, // "leave-full-screen"
    ScaleUp,         // "scale-up": every window one scale larger
    ScaleDown,       // "scale-down"
    ScaleReset,      // "scale-reset": every window back to 1x
                     // A window's buttons and its way out.
    PressFocused,    // "press-focused": the button with the focus, as a click would
    Close,           // "close": the window's own way out (a dialog's OK, いいえ, CLOSE)
    FocusNext,       // "focus-next": the focus to the next button
    FocusPrevious,   // "focus-previous"
    FocusUp,         // "focus-up": the focus to the control above (the reader's menu, a grid)
    FocusDown,       // "focus-down"
    FocusLeft,       // "focus-left"
    FocusRight,      // "focus-right"
                     // The backlog.
    ScrollLineUp,    // "scroll-line-up"
    ScrollLineDown,  // "scroll-line-down"
    ScrollPageUp,    // "scroll-page-up"
    ScrollPageDown,  // "scroll-page-down"
                     // Beside the story: the menu, the volume, reading aloud.
    Menu,            // "menu": the reader's menu, or closes it
    BackPage,        // "back-page": back one page (offered: Backspace)
    Bookmarks,       // "bookmarks": the bookmarks' window
    QuickBookmark,   // "quick-bookmark": the page into the quick bookmark
    QuickReturn,     // "quick-return": back to the quick bookmark
    VolumeUp,        // "volume-up": the game's sounds a step louder
    VolumeDown,      // "volume-down"
    Mute,            // "mute": the game's sounds silent, or back
    ReadAloud,       // "read-aloud": pages read aloud, on or off
    BackToTitle,     // "back-to-title": the game window closes, as its close box does
};

struct ReaderActionInfo
{
    ReaderAction action;
    QLatin1String id; // "next-page"
    QString label;    // for a menu: 「次のページへ」
    // Named ahead of what it will be: no window offers it yet.
    bool reserved = false;
};

// Every action, in the order of the enum.
std::span<const ReaderActionInfo> readerActions();
const ReaderActionInfo& infoOf(ReaderAction action);
std::optional<ReaderAction> readerActionNamed(QStringView id);

} // namespace lumieno
