#include "platform/ini_settings_store.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/qt_host.h"
#include "platform/single_instance.h"
#include "screens/form0.h"
#include "screens/form1.h"
#include "screens/screen_assets.h"
#include "state/game.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

using namespace lumieno;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumieno"));
    QApplication::setApplicationDisplayName(QStringLiteral("ルミエノ"));
    initScreenAssets();
    QApplication::setWindowIcon(QIcon(QPixmap(assetPath(QStringLiteral("icon.png")))));
    // The program ends only through the title screen's end button.
    QApplication::setQuitOnLastWindowClosed(false);

    QtHost host(programFolder());
    IniSettingsStore store;
    // One player per user: a later start brings this one to the front and ends.
    SingleInstance instance(store.folderPath(kApplication));
    if (!instance.claimOrHandOver(host))
        return 0;
    Game game(host, store);
    // Text is drawn at the screen's own resolution.
    game.textPixelRatio = app.devicePixelRatio();
    store.setProblemHandler([&host](const QString& message) {
        showMessageBox(host, message, QStringLiteral("ルミエノ"));
    });
    game.openGameWindow = [&game] {
        Form1 window(game);
        window.showModal();
    };

    Form0 title(game);
    title.setQuitHandler([](int status) { QCoreApplication::exit(status); });
    title.load();
    title.show();
    return QApplication::exec();
}
