/*
 * Turns a command line into an action and a list of words for the command, and answers help,
 * version and errors itself. commandLineWords decodes the arguments, readCommandLine joins the
 * standard options to the command's own and scans for both together, and answerCommandAction
 * prints the answer and gives an exit status. The scan feeds a wrapped QCommandLineParser one
 * option at a time and stops at the first error, which travels as the last word of the result.
 */
#include "command_options.h"

#include "platform/files/native_path.h"
#include "platform/host/version.h"
#include "platform/text/elide.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace lumieno {

namespace {

// Ids of the options every command takes, apart from the commands' own (0 up).
enum StandardOption
{
    // Negative so that they cannot meet a command's own ids, and clear of the -1 that operands and
    // errors carry: help is -100, version -99.
    kHelpOption = -100,
    kVersionOption,
};

ScannedWord error(const QString& message)
{
    return {ScannedWord::Kind::Error, -1, message};
}

// A word that scanCommandLine reads as an option, never as another's value.
bool looksLikeOption(const QString& word)
{
    return word.size() > 1 && word.startsWith(QLatin1Char('-'));
}

const OptionSpec* findId(std::span<const OptionSpec> options, int id)
{
    for (const OptionSpec& option : options) {
        if (option.id == id)
            return &option;
    }
    return nullptr;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(readablePath(text).toLocal8Bit().constData(), stream);
}

// Qt's parser, told the options: it matches their names (no prefix, "-x"
// for the short form), splits "--name=VALUE" and takes the value of an
// option from the word after it.
class OptionParser
{
public:
    // Keeps only a view of the specs, so the caller's array must outlive the parser.
    explicit OptionParser(std::span<const OptionSpec> options) : m_options(options)
    {
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const OptionSpec& option : options) {
            QStringList names{option.longName};
            if (!option.shortName.isNull())
                names.prepend(option.shortName);
            QCommandLineOption qtOption(names);
            if (option.takesValue)
                qtOption.setValueName(QStringLiteral("VALUE"));
            m_parser.addOption(qtOption);
        }
    }

    enum class Read
    {
        Taken,
        Unknown,
        NeedsValue,
        TakesNoValue,
    };

    // Reads one option given alone ("--at=x", "-q") or with its value
    // ("--at", "x").
    Read read(const QStringList& option)
    {
        // Qt skips the first entry as the program name, hence the empty string. Each parse
        // discards the results of the one before, so taken() sees just this option.
        if (m_parser.parse(QStringList{QString()} + option))
            return Read::Taken;
        if (!m_parser.unknownOptionNames().isEmpty())
            return Read::Unknown;
        // The option is known here, so the failure is about its value: "--at" alone lacks one,
        // while "--help=x" carries one it must not have.
        return option.size() == 1 && !option.front().contains(QLatin1Char('='))
                   ? Read::NeedsValue
                   : Read::TakesNoValue;
    }

    // The option read last, with its value.
    ScannedWord taken() const
    {
        // Asking by long name also finds an option given as "-h", since both names belong to one
        // Qt option.
        for (const OptionSpec& option : m_options) {
            if (m_parser.isSet(option.longName))
                return {ScannedWord::Kind::Option, option.id,
                        option.takesValue ? m_parser.value(option.longName) : QString()};
        }
        return error(QString());
    }

private:
    std::span<const OptionSpec> m_options;
    QCommandLineParser m_parser;
};

} // namespace

std::vector<ScannedWord> scanCommandLine(const QStringList& words,
                                         std::span<const OptionSpec> options)
{
    // The words go to Qt's parser one option at a time, for the rules these
    // commands keep beside its own: a word after an option that is itself an
    // option is no value ("--at --help"); a single dash names a short form
    // alone ("-quiet" is no "--quiet", "-hh" no "-h -h"); and reading stops at
    // the first fault, told in the commands' own words.
    OptionParser parser(options);
    std::vector<ScannedWord> scanned;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (optionsEnded || !looksLikeOption(word)) {
            scanned.push_back({ScannedWord::Kind::Operand, -1, word});
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool isLong = word.startsWith(QLatin1String("--"));
        // For messages only: "--at=x" is reported as "--at".
        const QString name = isLong ? word.section(QLatin1Char('='), 0, 0) : word;
        // A single dash with more than one character after it never reaches the parser, which in
        // its long-option mode would read "-help" as "--help".
        OptionParser::Read read =
            isLong || word.size() == 2 ? parser.read({word}) : OptionParser::Read::Unknown;
        if (read == OptionParser::Read::NeedsValue) {
            if (i + 1 == words.size()) {
                scanned.push_back(
                    error(QStringLiteral("option %1 needs a value").arg(quotedWord(name))));
                break;
            }
            // A lone "-" passes this test and is taken as the value.
            if (looksLikeOption(words[i + 1])) {
                // One arg() call fills all three places in a single pass; with chained calls a
                // "%3" typed in the second word would itself be replaced by the option's name.
                scanned.push_back(error(
                    QStringLiteral("option %1 needs a value, and %2 is an option (a value that "
                                   "begins with '-' is given as %3=VALUE)")
                        .arg(quotedWord(name), quotedWord(words[i + 1]), name)));
                break;
            }
            // Advancing i consumes the value, which the loop would otherwise read again as an
            // operand.
            read = parser.read({word, words[++i]});
        }
        if (read == OptionParser::Read::Unknown) {
            scanned.push_back(error(QStringLiteral("unknown option %1").arg(quotedWord(name))));
            break;
        }
        if (read == OptionParser::Read::TakesNoValue) {
            scanned.push_back(
                error(QStringLiteral("option %1 takes no value").arg(quotedWord(name))));
            break;
        }
        scanned.push_back(parser.taken());
    }
    return scanned;
}

// Errors outrank requests: "--help --nope" ends as a usage error, whereas "--help --version" shows
// the help, because the first request is kept.
CommandWords readCommandLine(const QStringList& words, std::span<const OptionSpec> ownOptions)
{
    std::vector<OptionSpec> options{
        {kHelpOption, QStringLiteral("help"), QLatin1Char('h')},
        {kVersionOption, QStringLiteral("version"), QChar()},
    };
    options.insert(options.end(), ownOptions.begin(), ownOptions.end());

    CommandWords read;
    std::vector<int> given;
    for (ScannedWord& word : scanCommandLine(words, options)) {
        if (word.kind == ScannedWord::Kind::Option) {
            const OptionSpec* option = findId(options, word.id);
            // Ids are compared, so the short and the long form of one option count as a repeat.
            // Options without a value may be repeated, and a command's own ones then appear in the
            // result each time.
            if (option && option->takesValue &&
                std::find(given.begin(), given.end(), word.id) != given.end()) {
                read.action = CommandAction::UsageError;
                read.error = QStringLiteral("--%1 is given more than once").arg(option->longName);
                break;
            }
            given.push_back(word.id);
        }
        if (word.kind == ScannedWord::Kind::Error) {
            read.action = CommandAction::UsageError;
            read.error = word.value;
        } else if (word.kind == ScannedWord::Kind::Option &&
                   (word.id == kHelpOption || word.id == kVersionOption)) {
            if (read.action == CommandAction::Run)
                read.action =
                    word.id == kHelpOption ? CommandAction::ShowHelp : CommandAction::ShowVersion;
        } else {
            read.own.push_back(std::move(word));
        }
    }
    return read;
}

QStringList commandLineWords(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(pathFromNative(argv[i]));
    return words;
}

QString quotedWord(const QString& word)
{
    // The cut comes after control characters have been made visible, so it counts their shown
    // forms, and the quotes go on last so that both survive it.
    return QLatin1Char('\'') + elided(visibleText(readablePath(word))) + QLatin1Char('\'');
}

QString versionLine(const QString& program)
{
    return QStringLiteral("%1 %2.%3.%4\n")
        .arg(program)
        .arg(kVersion.major)
        .arg(kVersion.minor)
        .arg(kVersion.revision);
}

// A value is the exit status to end with; nullopt tells the caller to go on with its own work.
std::optional<int> answerCommandAction(CommandAction action, const QString& program,
                                       const QString& helpText, const QString& error)
{
    switch (action) {
    case CommandAction::Run:
        return std::nullopt;
    case CommandAction::ShowHelp:
        print(stdout, helpText);
        return 0;
    case CommandAction::ShowVersion:
        print(stdout, versionLine(program));
        return 0;
    case CommandAction::UsageError:
        print(
            stderr,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, error));
        return 2;
    case CommandAction::Refused:
        print(stderr, QStringLiteral("%1: %2\n").arg(program, error));
        return 2;
    }
    return std::nullopt;
}

} // namespace lumieno
