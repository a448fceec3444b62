#pragma once

#include "state/game_state.h"

#include <QString>
#include <QStringList>

namespace lumieno::fault {

// The two full sets of stored values the writer alternates: the five settings
// through SaveSettings, then the progress.
inline GameState settingsSet(int which)
{
    GameState state;
    if (which == 0) {
        state.CharaName = QStringLiteral("ミナト");
        state.MessageSpeed = 0;
        state.MessageType = 0;
        state.MessageTimer = 3;
        state.SoundUse = 1;
    } else {
        // A name with the characters an INI file has to quote or escape.
        state.CharaName = QStringLiteral("源三, さん=x;y \"z\"");
        state.MessageSpeed = 3;
        state.MessageType = 1;
        state.MessageTimer = 10;
        state.SoundUse = 0;
    }
    return state;
}

inline qint16 progressOfSet(int which)
{
    return which == 0 ? 2 : 4;
}

inline void writeSet(SettingsStore& store, int which)
{
    SaveSettings(settingsSet(which), store);
    writeStoredProgress(store, progressOfSet(which));
}

// The end of a chapter: progress and settings in one write.
inline void writeChapterEnd(SettingsStore& store, int which)
{
    saveProgressAndSettings(settingsSet(which), store, progressOfSet(which));
}

// The stored text of every key in a set, in the order of kStoredKeys().
inline QStringList storedTexts(int which)
{
    const GameState s = settingsSet(which);
    return {s.CharaName,
            QString::number(s.MessageSpeed),
            QString::number(s.MessageType),
            QString::number(s.MessageTimer),
            QString::number(s.SoundUse),
            QString::number(progressOfSet(which))};
}

inline QStringList storedKeys()
{
    return {kKeyName, kKeySpeed, kKeyType, kKeyTimer, kKeySound, kKeyChapter};
}

} // namespace lumieno::fault
