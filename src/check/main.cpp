// lumieno-check: reads a game's scenario files as the player would and reports
// what would stop the player or not show as the author meant.

#include "command_line.h"
#include "game_checker.h"
#include "platform/program_folder.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    using namespace lumieno::check;
    const CheckCommand command = parseCheckCommandLine(lumieno::commandLineWords(argc, argv));
    if (const std::optional<int> status = lumieno::answerCommandAction(
            command.action, QStringLiteral("lumieno-check"), checkHelpText(), command.error))
        return *status;

    // The checker measures text but shows nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The command line is read already: Qt is shown none of it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const QString folder = command.folder.isEmpty() ? lumieno::programFolder() : command.folder;

    const CheckReport report = checkGame({folder, nullptr});
    QTextStream out(stdout);
    out << report.text();
    return report.exitStatus();
}
