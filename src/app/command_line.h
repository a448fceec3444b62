#pragma once

#include "platform/command_options.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumieno {

// What the player's command line asks for. Without options it plays.
struct PlayerCommand
{
    CommandAction action = CommandAction::Run;
    QString error; // UsageError: what is wrong, for the user
};

PlayerCommand parsePlayerCommandLine(const QStringList& words);

QString playerHelpText();

// Answers --help, --version and a command line that cannot be followed, before
// any window opens, with the exit status; nothing when the player is to start.
std::optional<int> answerPlayerCommandLine(int argc, char** argv);

} // namespace lumieno
