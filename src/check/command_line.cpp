/*
 * Reads the checker's command line into a CheckCommand. The shared reader handles the common
 * options and hands back the words that belong to this program, which are then sorted into the
 * pages folder and at most one game folder. The first thing wrong ends the parse with a usage
 * error.
 */
#include "command_line.h"

namespace lumieno::check {

namespace {

enum CheckOption
{
    kPagesOption,
};

CheckCommand usageError(const QString& error)
{
    CheckCommand command;
    command.action = CommandAction::UsageError;
    command.error = error;
    return command;
}

} // namespace

CheckCommand parseCheckCommandLine(const QStringList& words)
{
    // The null QChar leaves the option without a short letter, and the final true makes it take a
    // value.
    const OptionSpec own[] = {{kPagesOption, QStringLiteral("pages"), QChar(), true}};
    const CommandWords read = readCommandLine(words, own);
    if (read.action == CommandAction::UsageError)
        return usageError(read.error);
    CheckCommand command;
    command.action = read.action;
    // Kept apart from command.folder because an empty word is also a folder argument: no word at
    // all leaves the default, while "" is refused after the loop.
    bool haveFolder = false;
    for (const ScannedWord& word : read.own) {
        // Pages is the one option in own, so the word's id is not looked at; a second option would
        // need that test here. When --pages is given twice, the last value stands.
        if (word.kind == ScannedWord::Kind::Option) {
            if (word.value.isEmpty())
                return usageError(QStringLiteral("the pages folder is empty"));
            command.pagesFolder = word.value;
            continue;
        }
        if (haveFolder)
            return usageError(QStringLiteral("more than one game folder (%1 and %2)")
                                  .arg(quotedWord(command.folder), quotedWord(word.value)));
        command.folder = word.value;
        haveFolder = true;
    }
    if (haveFolder && command.folder.isEmpty())
        return usageError(QStringLiteral("the game folder is empty"));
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
        "  -h, --help             print this help and exit\n"
        "      --version          print the version and exit\n"
        "      --pages OUT_DIR    instead of checking, write a picture of the game window\n"
        "                         at every message page (p03-0120.png: file and line) and\n"
        "                         a contact sheet of them all, OUT_DIR/index.html\n"
        "\n"
        "Exit status 0 when no error is found, 1 when there is an error (with --pages:\n"
        "reading stopped on one, or a file could not be written), 2 when the command\n"
        "line cannot be followed (a folder that holds no game).\n");
}

} // namespace lumieno::check
