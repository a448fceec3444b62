#include "command_line.h"

namespace lumieno {

namespace {

const QString kProgram = QStringLiteral("lumieno");

} // namespace

PlayerCommand parsePlayerCommandLine(const QStringList& words)
{
    // The player's own options go into the list given here and are read from
    // read.own; it takes no operand.
    const CommandWords read = readCommandLine(words, {});
    if (!read.own.empty())
        return {CommandAction::UsageError,
                QStringLiteral("unexpected argument '%1'").arg(read.own.front().value)};
    return {read.action, read.error};
}

QString playerHelpText()
{
    return QStringLiteral(
        "usage: lumieno [OPTION]\n"
        "Plays the visual novel whose scenario files (dat/), pictures (img/) and sounds\n"
        "(snd/) lie in the program's own folder, from its title screen. Progress and\n"
        "settings are kept in $XDG_CONFIG_HOME/lumieno/lumieno.ini (~/.config when unset).\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "\n"
        "Exit status 0, or 2 when the command line cannot be followed.\n");
}

std::optional<int> answerPlayerCommandLine(int argc, char** argv)
{
    const PlayerCommand command = parsePlayerCommandLine(commandLineWords(argc, argv));
    return answerCommandAction(command.action, kProgram, playerHelpText(), command.error);
}

} // namespace lumieno
