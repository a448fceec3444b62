// lumieno-check: reads a game's scenario files as the player would and reports
// what would stop the player or not show as the author meant; with --pages,
// pictures every page of the game as the player's game window shows it.

#include "app/contact_sheet.h"
#include "app/program.h"
#include "check/command_line.h"
#include "check/game_checker.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"
#include "platform/store/ini_settings_store.h"
#include "state/game_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <csignal>

namespace {

const QString kProgram = QStringLiteral("lumieno-check");

// The game to look at: the folder given, else the checker's own; refused on
// standard error, as the player refuses it, when it holds no game. Before any
// window system is opened, as the player does it.
std::optional<QString> gameFolderOf(const QString& given, char** argv)
{
    int coreArgc = 1;
    const QCoreApplication core(coreArgc, argv);
    const QString folder = given.isEmpty() ? lumieno::programFolder() : given;
    if (const lumieno::Status game = lumieno::checkGameFolder(folder); !game) {
        (void)lumieno::answerCommandAction(lumieno::CommandAction::Refused, kProgram, {},
                                           game.error());
        return std::nullopt;
    }
    return folder;
}

// The pages come from the game window itself, drawn off screen at scale 1:
// no display is needed, and they come out the same on every machine.
int writePages(const QString& folder, const QString& outFolder, int maxPages, char** argv)
{
    // A file over the size limit of the process is a write error like a full
    // disk (EFBIG), told as one, rather than the end of the process.
    std::signal(SIGXFSZ, SIG_IGN);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const lumieno::PagesWritten written = lumieno::writePages(folder, outFolder, maxPages);
    QTextStream err(stderr);
    for (const QString& error : written.errors)
        err << "lumieno-check: reading stopped on an error; the pages after it in its chapter "
               "are missing:\n"
            << error << "\n";
    if (!written.writeError.isEmpty()) {
        err << "lumieno-check: " << written.writeError << "\n";
        return 1;
    }
    QTextStream(stdout) << written.pages << " pages of " << lumieno::readablePath(folder)
                        << " written to " << outFolder << "/index.html\n";
    if (written.pastMaxPages) {
        err << "lumieno-check: the game has "
            << lumieno::pagesPastTheBound(maxPages, QStringLiteral("was written"),
                                          QStringLiteral("were written"))
            << " (--max-pages N writes more)\n";
        return 1;
    }
    return written.errors.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace lumieno::check;
    const CheckCommand command = parseCheckCommandLine(lumieno::commandLineWords(argc, argv));
    if (const std::optional<int> status =
            lumieno::answerCommandAction(command.action, kProgram, checkHelpText(), command.error))
        return *status;
    const std::optional<QString> folder = gameFolderOf(command.folder, argv);
    if (!folder)
        return 2;
    if (!command.pagesFolder.isEmpty())
        return writePages(*folder, command.pagesFolder, command.maxPages, argv);

    // The checker measures text but shows nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The command line is read already: Qt is shown none of it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    // That game's own store, as the player keeps it, looked at and never changed.
    lumieno::IniSettingsStore store(lumieno::IniSettingsStore::defaultConfigRoot(),
                                    lumieno::IniSettingsStore::Access::ReadOnly,
                                    lumieno::gameStoreName(*folder));
    const CheckReport report = checkGame({*folder, &store});
    QTextStream out(stdout);
    out << report.text();
    return report.exitStatus();
}
