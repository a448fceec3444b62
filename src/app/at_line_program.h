#pragma once

#include "at_line_window.h"
#include "live_reload.h"
#include "platform/store/ini_settings_store.h"
#include "screens/reader/view_control.h"
#include "screens/windows/screen_context.h"
#include "session_store.h"
#include "state/game_state.h"

#include <memory>

class QApplication;

namespace lumieno {

class Host;

// The author's program (lumieno --at FILE:LINE): the game window straight at
// a line, shown again whenever a file of the game is saved, until the window
// is closed, which ends the program. It reads the player's store of that
// game and never writes it.
class AtLineProgram
{
public:
    // On the Qt host over the game's canonical folder, with the player's
    // store of that game.
    AtLineProgram(QApplication& application, AtTarget target, const QString& gameFolder);
    // The same program on another host (its program folder is the game's)
    // and another folder of stores: a test's, on simulated time.
    AtLineProgram(QApplication& application, AtTarget target, std::unique_ptr<Host> host,
                  const QString& configRoot);
    ~AtLineProgram();

    void start();

    AtLineWindow& window() const { return *m_window; }
    LiveReload& reload() const { return *m_reload; }

private:
    std::unique_ptr<Host> m_host;
    // The player's store, read only: no copy of a damaged store either.
    IniSettingsStore m_playerStore;
    SessionStore m_store;
    GameState m_state;
    // The window scale and full screen, as the player has them (a change is
    // kept for the session only, like everything this store is told).
    ViewControl m_view;
    ScreenContext m_context;
    std::unique_ptr<AtLineWindow> m_window;
    std::unique_ptr<LiveReload> m_reload;
};

} // namespace lumieno
