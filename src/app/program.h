#pragma once

#include "platform/host/qt_host.h"
#include "platform/store/ini_settings_store.h"
#include "platform/store/single_instance.h"
#include "screens/reader/view_control.h"
#include "screens/windows/screen_context.h"
#include "state/bookmark_shelf.h"
#include "state/controller_settings.h"
#include "state/game_state.h"
#include "state/reading_record.h"

#include <memory>
#include <optional>

class QApplication;

namespace lumieno {

class ControllerActions;
class TitleScreen;

// Names the application, gives it the program icon and keeps it running when
// its last window closes; text is drawn at the screen's resolution, at the
// scale the view sets. (The player also sets the display name, which Qt adds
// to the title of each of its windows that does not end in it.)
void setUpApplication(QApplication& application, ScreenContext& context, ViewControl& view);
// A problem with the settings store is told to the player in a message box.
void reportStoreProblems(IniSettingsStore& store, Host& host);
// The name of the settings store of the game in that folder (see
// IniSettingsStore::storeNameForGame). Needs a QCoreApplication.
QString gameStoreName(const QString& gameFolder);

// The program itself: the Qt host over the game folder, that game's own
// settings store and the reader's record beside it (<store>.reading: the
// place the reader stopped at and the pages read), the one game state, and
// the windows wired to them. The
// title screen opens the game window through the context this fills in.
class Program
{
public:
    // Sets up the application for the game in gameFolder (canonical); only
    // the title screen's end button ends it.
    Program(QApplication& application, const QString& gameFolder);
    ~Program();

    // Sets the remembered window scale, then loads and shows the title
    // screen; the application's event loop does the rest. One player per
    // game store: when another is running already, it is brought to the
    // front instead, and this one has nothing to do and gives the status to
    // end with, 0; so too when it cannot start or cannot tell (the player has
    // been told why), with 1.
    std::optional<int> start();

    // The controllers' buttons and what they ask of the reader, as the
    // reader's settings have them once the title is up.
    const ControllerMapping& controllerMapping() const { return m_controllerMapping; }

private:
    // Reads the reader's controller settings and, unless they turn the
    // controllers off, has the host read the pads with the pads' mappings;
    // tells the reader once of the lines that cannot be used.
    void startControllers();
    void tellControllerProblems(const std::vector<ControllerSettings::Problem>& problems);

    QtHost m_host;
    IniSettingsStore m_store;
    std::unique_ptr<SingleInstance> m_instance;
    ReadingRecord m_record;
    BookmarkShelf m_bookmarks;
    GameState m_state;
    ViewControl m_view;
    ScreenContext m_context;
    std::unique_ptr<TitleScreen> m_title;
    ControllerMapping m_controllerMapping;
    // The controllers' buttons in the window in front; goes first.
    std::unique_ptr<ControllerActions> m_controllerActions;
};

} // namespace lumieno
