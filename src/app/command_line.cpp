#include "command_line.h"

#include "platform/program_folder.h"

#include <QCoreApplication>

namespace lumieno {

namespace {

const QString kProgram = QStringLiteral("lumieno");

enum PlayerOption
{
    kAtOption,
};

PlayerCommand usageError(const QString& error)
{
    PlayerCommand command;
    command.action = CommandAction::UsageError;
    command.error = error;
    return command;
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
    for (const ScannedWord& word : read.own) {
        if (word.kind == ScannedWord::Kind::Operand)
            return usageError(QStringLiteral("unexpected argument '%1'").arg(word.value));
        if (command.at)
            return usageError(QStringLiteral("--at is given more than once"));
        const Result<AtTarget> target = parseAtTarget(word.value);
        if (!target)
            return usageError(target.error());
        command.at = target.value();
        command.exclusive = false;
    }
    return command;
}

QString playerHelpText()
{
    return QStringLiteral(
        "usage: lumieno [OPTION]\n"
        "Plays the visual novel whose scenario files (dat/), pictures (img/) and sounds\n"
        "(snd/) lie in the program's own folder, from its title screen. Progress and\n"
        "settings are kept in $XDG_CONFIG_HOME/lumieno/lumieno.ini (~/.config when unset).\n"
        "\n"
        "  -h, --help          print this help and exit\n"
        "      --version       print the version and exit\n"
        "      --at FILE:LINE  open the game window straight at that line of a scenario\n"
        "                      (dat/p03:120 or p03:120), as reading the chapter from its\n"
        "                      start leaves it, and show it again whenever a file of\n"
        "                      the game is saved; nothing is stored\n"
        "\n"
        "Exit status 0, or 2 when the command line cannot be followed.\n");
}

PlayerCommand readPlayerCommandLine(int argc, char** argv)
{
    PlayerCommand command = parsePlayerCommandLine(commandLineWords(argc, argv));
    if (command.action != CommandAction::Run || !command.at)
        return command;
    // The program folder is where the executable lies; Qt finds it, with no
    // window system yet.
    int coreArgc = 1;
    const QCoreApplication core(coreArgc, argv);
    if (const Status found = checkAtTarget(*command.at, programFolder()); !found) {
        command.action = CommandAction::UsageError;
        command.error = found.error();
    }
    return command;
}

std::optional<int> answerPlayerCommand(const PlayerCommand& command)
{
    return answerCommandAction(command.action, kProgram, playerHelpText(), command.error);
}

} // namespace lumieno
