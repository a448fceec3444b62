#pragma once

#include "at_target.h"
#include "platform/host/command_options.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumieno {

// What the player's command line asks for. Without options it plays.
struct PlayerCommand
{
    CommandAction action = CommandAction::Run;
    QString error; // UsageError, Refused: what is wrong, for the user
    // --at FILE:LINE: the author's window, straight at that line of the game.
    std::optional<AtTarget> at;
    // The game to play: GAME_FOLDER as given, else the folder of the game
    // whose scenario --at names by its path; empty for the game beside the
    // program. readPlayerCommandLine makes it the game's canonical folder.
    QString gameFolder;
    // Where GAME_FOLDER is given and --at names a scenario by its path too:
    // the folder of that scenario's game, which must be the same one.
    QString atGameFolder;
    // Whether this start is the player, of which each game store has one at
    // a time. The author's windows (--at) are not: they write nothing to the
    // store and run beside the player and beside each other.
    bool exclusive = true;
};

PlayerCommand parsePlayerCommandLine(const QStringList& words);

QString playerHelpText();

// Reads the command line, then checks it against the files: the game folder
// holds a game (dat/p00), and the file --at names is there with its line; a
// command line that names what is not there is Refused before any window
// opens. On Run, gameFolder is the canonical folder of the game to play.
PlayerCommand readPlayerCommandLine(int argc, char** argv);

// Answers --help, --version and a command line that cannot be followed with
// the exit status; nothing when the player is to start.
std::optional<int> answerPlayerCommand(const PlayerCommand& command);

} // namespace lumieno
