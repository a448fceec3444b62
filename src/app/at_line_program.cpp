/*
 * Joins the author's window to a host, to the player's store opened read only and to a watch on
 * the game's files. One constructor supplies the Qt host and the default folder of stores and
 * hands over to the other, which builds everything. start() then has the window read to its line
 * and begins the watch, whose callback has the window replay.
 */
#include "at_line_program.h"

#include "platform/host/qt_host.h"
#include "program.h"
#include "screens/windows/game_window.h"

#include <QApplication>

namespace lumieno {

AtLineProgram::AtLineProgram(QApplication& application, AtTarget target, const QString& gameFolder)
    : AtLineProgram(application, target, std::make_unique<QtHost>(gameFolder),
                    IniSettingsStore::defaultConfigRoot())
{
}

// The store's name comes from the host's program folder, so m_host has to stay declared before
// m_playerStore.
AtLineProgram::AtLineProgram(QApplication& application, AtTarget target, std::unique_ptr<Host> host,
                             const QString& configRoot)
    : m_host(std::move(host)), m_playerStore(configRoot, IniSettingsStore::Access::ReadOnly,
                                             gameStoreName(m_host->programFolder())),
      m_store(&m_playerStore), m_view(m_store), m_context{*m_host, m_store, m_state}
{
    // No display name: Qt would add it to the window's title, which names the
    // program itself before the page.
    setUpApplication(application, m_context, m_view);
    reportStoreProblems(m_playerStore, *m_host);
    m_window = std::make_unique<AtLineWindow>(m_context, target);
    QObject::connect(&m_window->window(), &Window::unloadedSignal,
                     [] { QCoreApplication::exit(0); });
    // Declared after m_window, so it is destroyed first and its callback cannot outlive the
    // window.
    m_reload = std::make_unique<LiveReload>(*m_host, m_host->programFolder(),
                                            [this] { m_window->replay(); });
}

AtLineProgram::~AtLineProgram() = default;

void AtLineProgram::start()
{
    m_view.start();
    m_window->start();
    m_reload->watchFileSystem();
}

} // namespace lumieno
