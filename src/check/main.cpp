// lumieno-check: reads a game's scenario files as the player would and reports
// what would stop the player or not show as the author meant.

#include "game_checker.h"
#include "platform/program_folder.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    // The checker measures text but shows nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList arguments = app.arguments().mid(1);
    QTextStream out(stdout);
    if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help")) ||
        arguments.size() > 1) {
        out << "usage: lumieno-check [GAME_FOLDER]\n"
               "Checks the scenario files dat/p00 to dat/p05 of a game and the pictures and "
               "sounds\n"
               "they use. GAME_FOLDER defaults to the folder of this program.\n"
               "Exit status 1 when there is an error, 0 otherwise.\n";
        return arguments.size() > 1 ? 2 : 0;
    }
    const QString folder = arguments.isEmpty() ? lumieno::programFolder() : arguments.front();

    const lumieno::check::CheckReport report = lumieno::check::checkGame({folder, nullptr});
    out << report.text();
    return report.exitStatus();
}
