#include "game_state.h"

#include "int16_text.h"
#include "platform/settings_store.h"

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
    state.CharaName = store.readSetting(kApplication, kSection, kKeyName, kDefaultName);
    state.MessageSpeed = readNumber(store, kKeySpeed, kDefaultSpeed, 0, 3);
    state.MessageType = readNumber(store, kKeyType, kDefaultType, 0, 1);
    state.MessageTimer = readNumber(store, kKeyTimer, kDefaultTimer, 1, 10);
    // Any number is kept for the sound flag: only 1 plays sounds, and the
    // settings dialog shows any other non-zero value as "ON".
    state.SoundUse = readNumber(store, kKeySound, kDefaultSound, -32768, 32767);
}

void SaveSettings(const GameState& state, SettingsStore& store)
{
    store.writeSetting(kApplication, kSection, kKeyName, state.CharaName);
    store.writeSetting(kApplication, kSection, kKeySpeed, QString::number(state.MessageSpeed));
    store.writeSetting(kApplication, kSection, kKeyType, QString::number(state.MessageType));
    store.writeSetting(kApplication, kSection, kKeyTimer, QString::number(state.MessageTimer));
    store.writeSetting(kApplication, kSection, kKeySound, QString::number(state.SoundUse));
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

} // namespace lumieno
