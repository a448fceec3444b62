/*
 * Turns the checker's command line into a CheckCommand. The shared reader splits the words and
 * knows the common options; the two options of the checker's own are handed to it in a table and
 * come back as scanned words, which are then checked one by one. The first thing wrong ends the
 * parsing with a usage error, and rules about words that belong together are checked after the
 * last word, so their order does not matter.
 */
#include "command_line.h"

#include <limits>

namespace lumieno::check {

namespace {

// The ids given in the option table, by which a scanned word is known again.
enum CheckOption
{
    kPagesOption,
    kMaxPagesOption,
};

CheckCommand usageError(const QString& error)
{
    // Only the action and the error are set; the other fields keep their defaults, so a caller has
    // to look at the action first.
    CheckCommand command;
    command.action = CommandAction::UsageError;
    command.error = error;
    return command;
}

} // namespace

CheckCommand parseCheckCommandLine(const QStringList& words)
{
    const OptionSpec own[] = {{kPagesOption, QStringLiteral("pages"), QChar(), true},
                              {kMaxPagesOption, QStringLiteral("max-pages"), QChar(), true}};
    const CommandWords read = readCommandLine(words, own);
    if (read.action == CommandAction::UsageError)
        return usageError(read.error);
    CheckCommand command;
    command.action = read.action;
    // Kept apart from the values, which cannot tell the cases: an empty folder word is an error
    // while no word means the checker's own folder, and --max-pages 20000 equals the default.
    bool haveFolder = false;
    bool haveMaxPages = false;
    for (const ScannedWord& word : read.own) {
        if (word.kind == ScannedWord::Kind::Option && word.id == kMaxPagesOption) {
            // Digits only, and at least one: toInt() by itself would also take a sign or spaces
            // around the number, as in "+5".
            bool isNumber = !word.value.isEmpty();
            for (const QChar digit : word.value)
                isNumber = isNumber && digit >= QLatin1Char('0') && digit <= QLatin1Char('9');
            bool fits = false;
            command.maxPages = isNumber ? word.value.toInt(&fits) : 0;
            // All digits but beyond an int, such as 2147483648, is told the upper bound; "0",
            // "12x" and an empty value go on to the next message.
            if (isNumber && !fits)
                return usageError(QStringLiteral("--max-pages takes at most %1 pages, not %2")
                                      .arg(std::numeric_limits<int>::max())
                                      .arg(quotedWord(word.value)));
            if (!isNumber || command.maxPages < 1)
                return usageError(
                    QStringLiteral("--max-pages takes a number of pages, 1 or more, not %1")
                        .arg(quotedWord(word.value)));
            haveMaxPages = true;
            continue;
        }
        // Whatever option is left here is taken for --pages, so a new one in the table needs its
        // own branch above. Given twice, the later folder counts.
        if (word.kind == ScannedWord::Kind::Option) {
            // An empty pagesFolder means that --pages was not given, so an empty value cannot be
            // let through.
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
    // Checked after the loop, so that --max-pages may stand before --pages.
    if (haveMaxPages && command.pagesFolder.isEmpty())
        return usageError(QStringLiteral("--max-pages goes with --pages OUT_DIR"));
    return command;
}

// The help text names the bound.
static_assert(kDefaultMaxPages == 20'000);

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
        "      --max-pages N      with --pages, write at most N pages (20000 unless given):\n"
        "                         a game with more is cut there, with exit status 1\n"
        "\n"
        "Exit status 0 when no error is found, 1 when there is an error (with --pages:\n"
        "reading stopped on one, or a file could not be written), 2 when the command\n"
        "line cannot be followed (a folder that holds no game).\n");
}

} // namespace lumieno::check
