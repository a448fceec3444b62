#include "command_options.h"

#include "platform/host/version.h"
#include "platform/text/elide.h"

#include <algorithm>
#include <cstdio>

namespace lumieno {

namespace {

const OptionSpec* findLong(std::span<const OptionSpec> options, QStringView name)
{
    for (const OptionSpec& option : options) {
        if (option.longName == name)
            return &option;
    }
    return nullptr;
}

const OptionSpec* findShort(std::span<const OptionSpec> options, QChar name)
{
    for (const OptionSpec& option : options) {
        if (!option.shortName.isNull() && option.shortName == name)
            return &option;
    }
    return nullptr;
}

// Ids of the options every command takes, apart from the commands' own (0 up).
enum StandardOption
{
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
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

std::vector<ScannedWord> scanCommandLine(const QStringList& words,
                                         std::span<const OptionSpec> options)
{
    std::vector<ScannedWord> scanned;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (optionsEnded || word == QLatin1String("-") || !word.startsWith(QLatin1Char('-'))) {
            scanned.push_back({ScannedWord::Kind::Operand, -1, word});
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }

        const bool isLong = word.startsWith(QLatin1String("--"));
        const qsizetype equals = isLong ? word.indexOf(QLatin1Char('=')) : -1;
        const QString name = equals < 0 ? word : word.left(equals);
        const OptionSpec* option = nullptr;
        if (isLong)
            option = findLong(options, QStringView(name).mid(2));
        else if (word.size() == 2)
            option = findShort(options, word[1]);
        if (!option) {
            scanned.push_back(error(QStringLiteral("unknown option %1").arg(quotedWord(name))));
            break;
        }

        if (!option->takesValue) {
            if (equals >= 0) {
                scanned.push_back(
                    error(QStringLiteral("option %1 takes no value").arg(quotedWord(name))));
                break;
            }
            scanned.push_back({ScannedWord::Kind::Option, option->id, {}});
        } else if (equals >= 0) {
            scanned.push_back({ScannedWord::Kind::Option, option->id, word.mid(equals + 1)});
        } else if (i + 1 < words.size() && !looksLikeOption(words[i + 1])) {
            scanned.push_back({ScannedWord::Kind::Option, option->id, words[++i]});
        } else if (i + 1 < words.size()) {
            scanned.push_back(
                error(QStringLiteral("option %1 needs a value, and %2 is an option (a value that "
                                     "begins with '-' is given as %3=VALUE)")
                          .arg(quotedWord(name), quotedWord(words[i + 1]), name)));
            break;
        } else {
            scanned.push_back(
                error(QStringLiteral("option %1 needs a value").arg(quotedWord(name))));
            break;
        }
    }
    return scanned;
}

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
        words.append(QString::fromLocal8Bit(argv[i]));
    return words;
}

QString quotedWord(const QString& word)
{
    return QLatin1Char('\'') + elided(visibleText(word)) + QLatin1Char('\'');
}

QString versionLine(const QString& program)
{
    return QStringLiteral("%1 %2.%3.%4\n")
        .arg(program)
        .arg(kVersion.major)
        .arg(kVersion.minor)
        .arg(kVersion.revision);
}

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
