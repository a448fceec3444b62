#pragma once

#include "check_report.h"

#include <QString>

namespace lumieno {

class SettingsStore;

namespace check {

struct CheckOptions
{
    // The folder holding dat/, img/ and snd/.
    QString gameFolder;
    // Where the stored automatic interval "Message_timer" is read; the user's
    // own store when null. Nothing is written to it.
    SettingsStore* store = nullptr;
};

// Reads every scenario file of the game with the player's own line reader and
// follows the chapters p00 to p05 in order as the player would run them: the
// player's interpreter executes each line over a simulated host (typing at
// the fastest speed, sound on) while the checker looks at what the line asks
// for. The cast set carries over from chapter to chapter, as in a game.
//
// The lead character's name "＠" is measured as the default name the name
// entry offers ("レヴィアタン"), whatever one player stored: the checker checks
// the game, not a player's settings.
//
// Needs a QGuiApplication (the name box's width is measured with its font).
CheckReport checkGame(const CheckOptions& options);

} // namespace check
} // namespace lumieno
