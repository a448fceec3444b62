/*
 * Puts the player together and starts it. The constructor opens the game's own settings store,
 * takes the places of the reading record and the bookmarks from it, and fills in the one
 * ScreenContext through which the windows reach them. start() then claims the single instance,
 * sets the view and shows the title screen, and only when that is up reads the controller settings
 * and has the host start the pads. Problems met on the way end in a message box over the same
 * host.
 */
#include "program.h"

#include "platform/display/display_scale.h"
#include "platform/files/program_folder.h"
#include "platform/host/after_shown.h"
#include "platform/host/message_box.h"
#include "screens/actions/controller_actions.h"
#include "screens/widgets/screen_assets.h"
#include "screens/windows/game_window.h"
#include "screens/windows/title_screen.h"
#include "state/controller_settings.h"

#include <QApplication>
#include <QIcon>

namespace lumieno {

namespace {

const QString kDisplayName = QStringLiteral("ルミエノ");

} // namespace

void setUpApplication(QApplication& application, ScreenContext& context, ViewControl& view)
{
    application.setApplicationName(QStringLiteral("lumieno"));
    initScreenAssets();
    application.setWindowIcon(QIcon(artPixmap(QStringLiteral("icon.png"))));
    // With this off, closing a window never ends the event loop; the title screen's quit handler,
    // set in start(), does so with QCoreApplication::exit.
    application.setQuitOnLastWindowClosed(false);
    // Text is drawn at the screen's own resolution, at whatever scale the
    // windows are at.
    context.textPixelRatio = display_scale::highestRatio();
    context.view = &view;
    // The view is sender and receiver, so the connection ends with it. The context is captured by
    // reference and must be there whenever the scale changes.
    QObject::connect(&view, &ViewControl::scaleChanged, &view,
                     [&context] { context.textPixelRatio = display_scale::highestRatio(); });
}

void reportStoreProblems(IniSettingsStore& store, Host& host)
{
    // The handler keeps a reference to the host, which therefore has to outlive the store's use;
    // Program declares m_host before m_store for that order.
    store.setProblemHandler(
        [&host](const QString& message) { showMessageBox(host, message, kDisplayName); });
}

QString gameStoreName(const QString& gameFolder)
{
    return IniSettingsStore::storeNameForGame(kApplication, gameFolder, programFolder());
}

// Members are built in the order the class declares them, and the later ones lean on the earlier:
// the record's and bookmarks' paths come from m_store, and m_context refers to the host, the store
// and the state.
Program::Program(QApplication& application, const QString& gameFolder)
    : m_host(gameFolder), m_store(IniSettingsStore::defaultConfigRoot(),
                                  IniSettingsStore::Access::ReadWrite, gameStoreName(gameFolder)),
      m_record(m_store.pathBeside(kApplication, kReadingRecordSuffix)),
      m_bookmarks(m_store.pathBeside(kApplication, kBookmarkFolderSuffix)),
      m_view(m_store), m_context{m_host, m_store, m_state}
{
    QApplication::setApplicationDisplayName(kDisplayName);
    setUpApplication(application, m_context, m_view);
    reportStoreProblems(m_store, m_host);
    m_record.setProblemHandler(
        [this](const QString& message) { showMessageBox(m_host, message, kDisplayName); });
    m_context.record = &m_record;
    // Found while the bookmarks' window is made: the box comes once it is
    // up, over it.
    m_bookmarks.setProblemHandler([this](const QString& message) {
        m_host.post([this, message] { openMessageBox(m_host, message, kDisplayName); });
    });
    m_context.bookmarks = &m_bookmarks;
    // Each opening makes a new GameWindow, gone when showModal() returns; what lasts from one to
    // the next is in the objects m_context refers to.
    m_context.openGameWindow = [this] {
        GameWindow window(m_context);
        window.showModal();
    };
}

// Defined here because the header only declares TitleScreen and ControllerActions, and unique_ptr
// needs the complete types to delete them.
Program::~Program() = default;

std::optional<int> Program::start()
{
    // Before the store is read or any window shown.
    m_instance =
        std::make_unique<SingleInstance>(m_host, m_store.pathBeside(kApplication, u".lock"),
                                         m_store.pathBeside(kApplication, u".socket"));
    if (!m_instance->claimOrHandOver())
        return m_instance->exitStatus();
    m_view.start();
    m_title = std::make_unique<TitleScreen>(m_context);
    m_title->setQuitHandler([](int status) { QCoreApplication::exit(status); });
    m_title->load();
    m_title->show();
    // m_controllerMapping still has its defaults here; startControllers() assigns the reader's own
    // later.
    m_controllerActions =
        std::make_unique<ControllerActions>(m_host, *m_title, m_controllerMapping);
    // SDL and its pads cost the first sight of the title nothing: they come
    // once it is on the screen.
    afterShown(m_host, *m_title, [this] { startControllers(); });
    return std::nullopt;
}

void Program::startControllers()
{
    const ControllerSettings settings = readControllerSettings(m_store);
    m_controllerMapping = settings.mapping;
    if (settings.enabled) {
        QStringList lines;
        for (const ControllerSettings::PadMapping& pad : settings.padMappings)
            lines << pad.line;
        // The host names a mapping by its line alone, so the pad's key is looked up from it. The
        // pads are captured by value, as settings is a local.
        m_host.startControllers(
            lines, [this, pads = settings.padMappings](const QString& line, const QString& why) {
                for (const ControllerSettings::PadMapping& pad : pads)
                    if (pad.line == line)
                        tellControllerProblems({{pad.key, line, why}});
            });
    }
    tellControllerProblems(settings.problems);
}

void Program::tellControllerProblems(const std::vector<ControllerSettings::Problem>& problems)
{
    const QString message = controllerProblemsMessage(problems, m_store.filePath(kApplication));
    if (!message.isEmpty())
        showMessageBox(m_host, message, kDisplayName);
}

} // namespace lumieno
