// Reads the settings store as the player does at its start (the progress,
// then LoadSettings), saves the settings once, and prints what it read and
// every message the player was shown, one line each ("told: ..."). Run as a
// process of its own, so that a store that blocks or never ends fails the
// test that runs it instead of hanging it.
//
//   fault_store_reader CONFIG_ROOT

#include "platform/store/ini_settings_store.h"
#include "state/game_state.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace lumieno;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTextStream out(stdout);
    IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    store.setProblemHandler([&](const QString& message) {
        out << "told: " << QString(message).replace(QLatin1Char('\n'), QStringLiteral(" / "))
            << '\n';
    });
    GameState state;
    const qint16 progress = readStoredProgress(store);
    LoadSettings(state, store);
    out << "Chapter_no=" << progress << '\n'
        << "Chara_nm=" << state.CharaName << '\n'
        << "Message_speed=" << state.MessageSpeed << '\n';
    state.MessageSpeed = 3;
    SaveSettings(state, store);
    out << "saved\n";
    return 0;
}
