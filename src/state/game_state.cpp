#include "game_state.h"

#include "chara_name.h"
#include "int16_text.h"
#include "platform/store/settings_store.h"

#include <algorithm>

namespace lumieno {

namespace {

qint16 readNumber(SettingsStore& store, const QString& key, qint16 defaultValue, int low, int high)
{
    const QString text =
        store.readSetting(kApplication, kSection, key, QString::number(defaultValue));
    const Int16Result number = parseInt16(text);
    if (!number.ok() || number.value < low || number.value > high)
        return defaultValue;
    return number.value;
}

SettingValues settingsOf(const GameState& state)
{
    return {{kKeyName, state.CharaName},
            {kKeySpeed, QString::number(state.MessageSpeed)},
            {kKeyType, QString::number(state.MessageType)},
            {kKeyTimer, QString::number(state.MessageTimer)},
            {kKeySound, QString::number(state.SoundUse)}};
}

} // namespace

void ResetGameState(GameState& state)
{
    state.CurrentChapter = 0;
    state.CharaName = kDefaultName;
    state.MessageSpeed = kDefaultSpeed;
    state.MessageType = kDefaultType;
    state.MessageTimer = kDefaultTimer;
    state.SoundUse = kDefaultSound;
    state.ReplayMode = 0;
}

void LoadSettings(GameState& state, SettingsStore& store)
{
    state.CharaName =
        shortenedName(store.readSetting(kApplication, kSection, kKeyName, kDefaultName));
    state.MessageSpeed = readNumber(store, kKeySpeed, kDefaultSpeed, 0, 3);
    state.MessageType = readNumber(store, kKeyType, kDefaultType, 0, 1);
    state.MessageTimer = readNumber(store, kKeyTimer, kDefaultTimer, 1, 10);
    // Any number is kept for the sound flag: only 1 plays sounds, and the
    // settings dialog shows any other non-zero value as "ON".
    state.SoundUse = readNumber(store, kKeySound, kDefaultSound, -32768, 32767);
}

// A save that fails has been told to the player by the store; the game plays
// on with what it holds in memory.
void SaveSettings(const GameState& state, SettingsStore& store)
{
    (void)store.writeSettings(kApplication, kSection, settingsOf(state));
}

void saveProgressAndSettings(const GameState& state, SettingsStore& store, qint16 chapter)
{
    SettingValues values{{kKeyChapter, QString::number(chapter)}};
    values += settingsOf(state);
    (void)store.writeSettings(kApplication, kSection, values);
}

qint16 readStoredProgress(SettingsStore& store)
{
    // The program itself stores 0 to 5; a hand-edited value is taken as the
    // nearest of those, and text that is no number as 0.
    const QString text =
        store.readSetting(kApplication, kSection, kKeyChapter, QStringLiteral("0"));
    const Int16Result number = parseInt16(text);
    if (!number.ok())
        return number.error == NumberError::OutOfRange &&
                       !text.trimmed().startsWith(QLatin1Char('-'))
                   ? 5
                   : 0;
    return static_cast<qint16>(std::clamp<int>(number.value, 0, 5));
}

void writeStoredProgress(SettingsStore& store, qint16 chapter)
{
    store.writeSetting(kApplication, kSection, kKeyChapter, QString::number(chapter));
}

bool readStoredFlag(SettingsStore& store, const QString& section, const QString& key)
{
    const Int16Result number =
        parseInt16(store.readSetting(kApplication, section, key, QStringLiteral("0")));
    return number.ok() && number.value == 1;
}

} // namespace lumieno
