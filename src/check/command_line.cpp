#include "command_line.h"

namespace lumieno::check {

CheckCommand parseCheckCommandLine(const QStringList& words)
{
    const CommandWords read = readCommandLine(words, {});
    if (read.action == CommandAction::UsageError)
        return {read.action, {}, read.error};
    CheckCommand command{read.action, {}, {}};
    bool haveFolder = false;
    for (const ScannedWord& word : read.own) {
        // Without options of its own, what is left are operands.
        if (haveFolder)
            return {CommandAction::UsageError,
                    {},
                    QStringLiteral("more than one game folder ('%1' and '%2')")
                        .arg(command.folder, word.value)};
        command.folder = word.value;
        haveFolder = true;
    }
    if (haveFolder && command.folder.isEmpty())
        return {CommandAction::UsageError, {}, QStringLiteral("the game folder is empty")};
    return command;
}

QString checkHelpText()
{
    return QStringLiteral(
        "usage: lumieno-check [OPTION] [GAME_FOLDER]\n"
        "Checks the scenario files dat/p00 to dat/p05 of a game and the pictures and sounds\n"
        "they use, the way the player reads them, and prints every line the player would\n"
        "stop on, every page, picture or sound that will not come out right, and the\n"
        "reading time of each chapter. GAME_FOLDER defaults to the folder of this program.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "\n"
        "Exit status 0 when no error is found, 1 when there is an error, 2 when the\n"
        "command line cannot be followed.\n");
}

} // namespace lumieno::check
