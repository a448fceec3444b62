#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace lumieno {

class BookmarkShelf;
class Host;
class ReadingRecord;
class SettingsStore;
class ViewControl;
struct GameState;

// What the windows reach: the host, the settings store and the one game
// state, which the program owns, and the way to open the game window. The
// program fills it in (src/app); a test fills it with its own.
struct ScreenContext
{
    Host& host;
    SettingsStore& store;
    GameState& state;
    // Opens the game window modally over the current window and returns when
    // it has closed. The title screen and the chapter select call it after
    // setting CurrentChapter and ReplayMode.
    std::function<void()> openGameWindow{};
    // Device pixel ratio at which text surfaces are drawn (2 on a high-DPI screen).
    qreal textPixelRatio = 1.0;
    // The window scale and full screen, when the program offers them.
    ViewControl* view = nullptr;
    // The reader's place and the pages read, when the program keeps them:
    // the game window keeps them up to date, offers to go on from the place,
    // and skips only what has been read.
    ReadingRecord* record = nullptr;
    // The reader's bookmarks, when the program keeps them: the game window
    // and the title screen offer them.
    BookmarkShelf* bookmarks = nullptr;
    // The line of the chapter CurrentChapter that the next game window opens
    // at, instead of the chapter's start (a bookmark chosen at the title):
    // the window takes it as it loads, and reads to it as going on from the
    // kept place does.
    std::optional<int> startAtLine{};
    // The date and time now, in milliseconds since 1970 (UTC), which each
    // bookmark keeps: the system's, unless a test sets its own.
    std::function<qint64()> clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
};

} // namespace lumieno
