#include "game_state.h"

#include "chara_name.h"
#include "int16_text.h"
#include "platform/store/settings_store.h"

#include <array>

namespace lumieno {

namespace {

// The four display settings as the store keeps them, each beside its field
// and its range: the one list that ResetGameState, LoadSettings and
// SaveSettings follow (after the name, in this order).
struct StoredNumber
{
    const QString& key;
    qint16 GameState::*field;
    SettingRange range;
};

const std::array<StoredNumber, 4>& storedNumbers()
{
    static const std::array<StoredNumber, 4> numbers{{
        {kKeySpeed, &GameState::MessageSpeed, kSpeedRange},
        {kKeyType, &GameState::MessageType, kTypeRange},
        {kKeyTimer, &GameState::MessageTimer, kTimerRange},
        {kKeySound, &GameState::SoundUse, kSoundRange},
    }};
    return numbers;
}

qint16 readNumber(SettingsStore& store, const StoredNumber& number)
{
    const QString text = store.readSetting(kApplication, kSection, number.key,
                                           QString::number(number.range.byDefault));
    const Int16Result read = parseInt16(text);
    return read.ok() ? number.range.orDefault(read.value) : number.range.byDefault;
}

SettingValues settingsOf(const GameState& state)
{
    SettingValues values{{kKeyName, state.CharaName}};
    for (const StoredNumber& number : storedNumbers())
        values.append({number.key, QString::number(state.*number.field)});
    return values;
}

} // namespace

void ResetGameState(GameState& state)
{
    state.CurrentChapter = kChapterRange.byDefault;
    state.CharaName = kDefaultName;
    for (const StoredNumber& number : storedNumbers())
        state.*number.field = number.range.byDefault;
    state.ReplayMode = kReplayRange.byDefault;
}

void LoadSettings(GameState& state, SettingsStore& store)
{
    state.CharaName =
        shortenedName(store.readSetting(kApplication, kSection, kKeyName, kDefaultName));
    for (const StoredNumber& number : storedNumbers())
        state.*number.field = readNumber(store, number);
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
                   ? kChapterRange.high
                   : kChapterRange.low;
    return kChapterRange.clamped(number.value);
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
