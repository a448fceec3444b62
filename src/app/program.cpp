#include "program.h"

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "screens/game_window.h"
#include "screens/screen_assets.h"
#include "screens/title_screen.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace lumieno {

namespace {

const QString kDisplayName = QStringLiteral("ルミエノ");

} // namespace

Program::Program(QApplication& application)
    : m_host(programFolder()), m_view(m_store), m_context{m_host, m_store, m_state}
{
    QApplication::setApplicationName(QStringLiteral("lumieno"));
    QApplication::setApplicationDisplayName(kDisplayName);
    initScreenAssets();
    QApplication::setWindowIcon(QIcon(QPixmap(assetPath(QStringLiteral("icon.png")))));
    QApplication::setQuitOnLastWindowClosed(false);

    // Text is drawn at the screen's own resolution.
    m_context.textPixelRatio = application.devicePixelRatio();
    m_context.view = &m_view;
    QObject::connect(&m_view, &ViewControl::scaleChanged, &m_view,
                     [this] { m_context.textPixelRatio = qApp->devicePixelRatio(); });
    m_store.setProblemHandler(
        [this](const QString& message) { showMessageBox(m_host, message, kDisplayName); });
    m_context.openGameWindow = [this] {
        GameWindow window(m_context);
        window.showModal();
    };
}

Program::~Program() = default;

void Program::start()
{
    m_view.start();
    m_title = std::make_unique<TitleScreen>(m_context);
    m_title->setQuitHandler([](int status) { QCoreApplication::exit(status); });
    m_title->load();
    m_title->show();
}

} // namespace lumieno
