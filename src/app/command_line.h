#pragma once

#include "at_target.h"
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
    // --at FILE:LINE: the author's window, straight at that line of the game.
    std::optional<AtTarget> at;
    // Whether this start is the player, of which each user runs one at a
    // time. The author's windows (--at) are not: they write nothing to the
    // store and run beside the player and beside each other.
    bool exclusive = true;
};

PlayerCommand parsePlayerCommandLine(const QStringList& words);

QString playerHelpText();

// Reads the command line; --at is also checked against the game folder (the
// file is there and has the line), so that it too is refused before any
// window opens.
PlayerCommand readPlayerCommandLine(int argc, char** argv);

// Answers --help, --version and a command line that cannot be followed with
// the exit status; nothing when the player is to start.
std::optional<int> answerPlayerCommand(const PlayerCommand& command);

} // namespace lumieno
