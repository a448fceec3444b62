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
    UsageError,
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
// option that takes none are an Error, the last word returned.
std::vector<ScannedWord> scanCommandLine(const QStringList& words,
                                         std::span<const OptionSpec> options);

// A command line read against the options every command takes (-h and --help,
// --version) and the command's own: the first request for help or the version,
// or the first fault; the rest (operands and the command's own options) in
// order, for the command to make sense of.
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

// "lumieno 1.0.0": the program's name and the project's version.
QString versionLine(const QString& program);

// Answers a command line that asks for help, the version or that cannot be
// followed: the help text or the version line on standard output (status 0),
// or "<program>: <error>" with a pointer to --help on standard error (status
// 2). Gives nothing for Run.
std::optional<int> answerCommandAction(CommandAction action, const QString& program,
                                       const QString& helpText, const QString& error);

} // namespace lumieno
