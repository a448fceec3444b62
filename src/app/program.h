#pragma once

#include "platform/ini_settings_store.h"
#include "platform/qt_host.h"
#include "screens/screen_context.h"
#include "screens/view_control.h"
#include "state/game_state.h"

#include <memory>

class QApplication;

namespace lumieno {

class TitleScreen;

// The program itself: the Qt host over the program folder, the player's
// settings store, the one game state, and the windows wired to them. The
// title screen opens the game window through the context this fills in.
class Program
{
public:
    // Names the application, gives it the program icon and keeps it running
    // when its last window closes: only the title screen's end button ends it.
    explicit Program(QApplication& application);
    ~Program();

    // Sets the remembered window scale, then loads and shows the title
    // screen; the application's event loop does the rest.
    void start();

private:
    QtHost m_host;
    IniSettingsStore m_store;
    GameState m_state;
    ViewControl m_view;
    ScreenContext m_context;
    std::unique_ptr<TitleScreen> m_title;
};

} // namespace lumieno
