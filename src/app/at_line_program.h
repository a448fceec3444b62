#pragma once

#include "at_line_window.h"
#include "live_reload.h"
#include "platform/ini_settings_store.h"
#include "platform/qt_host.h"
#include "screens/screen_context.h"
#include "screens/view_control.h"
#include "session_store.h"
#include "state/game_state.h"

#include <memory>

class QApplication;

namespace lumieno {

// The author's program (lumieno --at FILE:LINE): the game window straight at
// a line, shown again whenever a file of the game is saved, until the window
// is closed, which ends the program. It reads the player's store of that
// game and never writes it.
class AtLineProgram
{
public:
    // gameFolder: the game's canonical folder.
    AtLineProgram(QApplication& application, AtTarget target, const QString& gameFolder);
    ~AtLineProgram();

    void start();

private:
    QtHost m_host;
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
