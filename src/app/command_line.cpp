/*
 * Turns the words of the command line into a PlayerCommand in two stages. parsePlayerCommandLine()
 * looks at the words alone and touches no file; readPlayerCommandLine() then holds the folders and
 * the line it named against the disk. A fault in the words ends as UsageError, one found on disk
 * as Refused, each with its message in the command, and answerPlayerCommand() hands the outcome on
 * to be answered.
 */
#include "command_line.h"

#include "platform/files/program_folder.h"

#include <QCoreApplication>

namespace lumieno {

namespace {

const QString kProgram = QStringLiteral("lumieno");

enum PlayerOption
{
    kAtOption,
};

// Only the action and the message are set: the folders and the target keep their defaults,
// whatever was parsed before.
PlayerCommand notFollowed(CommandAction action, const QString& error)
{
    PlayerCommand command;
    command.action = action;
    command.error = error;
    return command;
}

PlayerCommand usageError(const QString& error)
{
    return notFollowed(CommandAction::UsageError, error);
}

PlayerCommand refused(const QString& error)
{
    return notFollowed(CommandAction::Refused, error);
}

} // namespace

PlayerCommand parsePlayerCommandLine(const QStringList& words)
{
    const OptionSpec own[] = {{kAtOption, QStringLiteral("at"), QChar(), true}};
    const CommandWords read = readCommandLine(words, own);
    if (read.action == CommandAction::UsageError)
        return usageError(read.error);
    PlayerCommand command;
    command.action = read.action;
    // Optional, so that no folder given stays distinct from an empty one, which is an error.
    std::optional<QString> folder;
    for (const ScannedWord& word : read.own) {
        if (word.kind == ScannedWord::Kind::Operand) {
            if (folder)
                return usageError(QStringLiteral("more than one game folder (%1 and %2)")
                                      .arg(quotedWord(*folder), quotedWord(word.value)));
            if (word.value.isEmpty())
                return usageError(QStringLiteral("the game folder is empty"));
            folder = word.value;
            continue;
        }
        // The one option declared above is --at, so a word that is no operand is its value. A
        // later --at replaces both the target and the folder of an earlier one.
        const Result<AtPlace> named = parseAtTarget(word.value);
        if (!named)
            return usageError(named.error());
        command.at = named->target;
        command.atGameFolder = named->gameFolder;
        command.exclusive = false;
    }
    // Without an operand the folder named by --at becomes the game's: "--at /g/dat/p03:120" gives
    // gameFolder "/g" and leaves atGameFolder empty. "--at p03:120" leaves both empty, which later
    // means the program's own folder. With an operand both are kept, to be compared once they can
    // be resolved.
    if (folder)
        command.gameFolder = *folder;
    else
        std::swap(command.gameFolder, command.atGameFolder);
    return command;
}

QString playerHelpText()
{
    return QStringLiteral(
        "usage: lumieno [OPTION] [GAME_FOLDER]\n"
        "Plays the visual novel in GAME_FOLDER, from its title screen: its scenario files\n"
        "(dat/), pictures (img/) and sounds (snd/); without GAME_FOLDER, the game in the\n"
        "program's own folder. Nothing is ever written into the game folder: it may be\n"
        "read-only (a CD). Each game keeps its progress and settings in\n"
        "$XDG_CONFIG_HOME/lumieno/ (~/.config when unset): lumieno.ini for the game beside\n"
        "the program, NAME-HASH.ini for a game folder NAME elsewhere. One player runs per\n"
        "game at a time; a second start brings it to the front.\n"
        "\n"
        "  -h, --help          print this help and exit\n"
        "      --version       print the version and exit\n"
        "      --at FILE:LINE  open the game window straight at that line of a scenario\n"
        "                      (dat/p03:120 or p03:120 of the game played, or a path to\n"
        "                      a scenario of any game: ~/mygame/dat/p03:120), as\n"
        "                      reading the chapter from its start leaves it, and show\n"
        "                      it again whenever a file of the game is saved; nothing\n"
        "                      is stored\n"
        "\n"
        "Exit status 0, or 2 when the command line cannot be followed (a folder that\n"
        "holds no game, a line the game does not have).\n");
}

PlayerCommand readPlayerCommandLine(int argc, char** argv)
{
    PlayerCommand command = parsePlayerCommandLine(commandLineWords(argc, argv));
    if (command.action != CommandAction::Run)
        return command;
    // The program folder is where the executable lies; Qt finds it, with no
    // window system yet.
    int coreArgc = 1;
    // Given a count of 1, Qt sees the program's name and none of the options. Qt keeps a reference
    // to the count, so that variable must outlive this object, which is gone on return and leaves
    // room for the real application object.
    const QCoreApplication core(coreArgc, argv);
    const QString named = command.gameFolder.isEmpty() ? programFolder() : command.gameFolder;
    if (const Status game = checkGameFolder(named); !game)
        return refused(game.error());
    command.gameFolder = canonicalFolder(named);
    if (!command.atGameFolder.isEmpty()) {
        if (const Status game = checkGameFolder(command.atGameFolder); !game)
            return refused(game.error());
        // Compared in canonical form, so that a relative path or a symbolic link to the same
        // folder counts as the same game.
        if (canonicalFolder(command.atGameFolder) != command.gameFolder)
            return refused(QStringLiteral("--at names a scenario of the game in %1, not of %2")
                               .arg(quotedWord(command.atGameFolder), quotedWord(named)));
    }
    // Comes last because the line is looked up in the folder settled above.
    if (command.at) {
        if (const Status found = checkAtTarget(*command.at, command.gameFolder); !found)
            return refused(found.error());
    }
    return command;
}

std::optional<int> answerPlayerCommand(const PlayerCommand& command)
{
    return answerCommandAction(command.action, kProgram, playerHelpText(), command.error);
}

} // namespace lumieno
