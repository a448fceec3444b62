#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace lumieno {

// What a command line asks of a program before it does its own work.
enum class CommandAction
{
    Run,
    ShowHelp,
    ShowVersion,
    UsageError, // the words make no sense: told with a pointer to --help
    Refused,    // they make sense but name what is not there (a folder with no game)
};

// One option a command accepts: "--name", and "-x" where it has a short form.
struct OptionSpec
{
    int id;
    QString longName;        // without the leading "--"
    QChar shortName;         // QChar() where there is none
    bool takesValue = false; // "--name VALUE" or "--name=VALUE"
};

// One word of a command line (or an option with its value) as read.
struct ScannedWord
{
    enum class Kind
    {
        Option,
        Operand,
        Error,
    };
    Kind kind;
    int id = -1;   // Option: the id of its spec
    QString value; // Option: its value; Operand: the word; Error: what is wrong
};

// Reads the words after the program name in order. "--" ends the options:
// every later word is an operand, as is a lone "-". A word beginning with "-"
// that names no option, an option without its value and a value given to an
// option that takes none are an Error, the last word returned. The word after
// an option is its value unless it begins with "-" (a lone "-" apart): that
// is an option, and a value beginning with "-" is given as "--name=VALUE".
std::vector<ScannedWord> scanCommandLine(const QStringList& words,
                                         std::span<const OptionSpec> options);

// A command line read against the options every command takes (-h and --help,
// --version) and the command's own: the first request for help or the version,
// or the first fault; the rest (operands and the command's own options) in
// order, for the command to make sense of. An option that takes a value is
// given once: a second one is a fault, never a silent choice of either.
struct CommandWords
{
    CommandAction action = CommandAction::Run;
    QString error;                // UsageError: what is wrong, for the user
    std::vector<ScannedWord> own; // operands and own options, up to the first fault
};

CommandWords readCommandLine(const QStringList& words, std::span<const OptionSpec> ownOptions);

// The words after the program name, in the locale's encoding. Needs no
// QCoreApplication, so a command line is answered before any window system is
// opened.
QStringList commandLineWords(int argc, char** argv);

// A word of the command line as a message quotes it: between single quotes,
// cut to a length that can be read, its control characters shown (so a word
// never acts on the terminal it is printed on).
QString quotedWord(const QString& word);

// "lumieno 1.0.0": the program's name and the project's version.
QString versionLine(const QString& program);

// Answers a command line that asks for help, the version or that cannot be
// followed: the help text or the version line on standard output (status 0),
// or "<program>: <error>" on standard error (status 2), with a pointer to
// --help after a usage error. Gives nothing for Run.
std::optional<int> answerCommandAction(CommandAction action, const QString& program,
                                       const QString& helpText, const QString& error);

} // namespace lumieno
