#pragma once

#include "game_state.h"

#include <functional>

namespace lumieno {

class Host;
class SettingsStore;

// What every window of the game reaches: the host, the settings store and the
// one game state.
struct Game
{
    Game(Host& host, SettingsStore& store) : host(host), store(store) {}

    Host& host;
    SettingsStore& store;
    GameState state;
    // Opens the game window (GameWindow) modally over the current window and returns
    // when it has closed. The title screen and the chapter select call it after
    // setting CurrentChapter and ReplayMode.
    std::function<void()> openGameWindow;
    // Device pixel ratio at which text surfaces are drawn (2 on a high-DPI screen).
    qreal textPixelRatio = 1.0;
};

} // namespace lumieno
