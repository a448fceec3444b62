/*
 * Reads and writes the settings for reading aloud and for copying pages, each in its own section
 * of the store. Flags are written as "1" or "0" through writeFlag, and voice values as decimal
 * text. Voice values pass through clampedVoiceSetting both when read and when written, so a number
 * edited by hand is also brought into range.
 */
#include "speech_settings.h"

#include "game_state.h"
#include "platform/store/settings_store.h"

#include <algorithm>

namespace lumieno {

namespace {

// No value is kept distinct from 0, which is a setting of its own; callers must not fold the two
// together.
std::optional<int> readVoiceSetting(SettingsStore& store, const QString& key)
{
    bool ok = false;
    const int value = store.readSetting(kApplication, kSpeechSection, key, QString()).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return clampedVoiceSetting(value);
}

void writeFlag(SettingsStore& store, const QString& section, const QString& key, bool on)
{
    store.writeSetting(kApplication, section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// For example, 250 becomes 100 and -130 becomes -100.
int clampedVoiceSetting(int value)
{
    return std::clamp(value, -kVoiceSettingLimit, kVoiceSettingLimit);
}

SpeechSettings readSpeechSettings(SettingsStore& store)
{
    return {readStoredFlag(store, kSpeechSection, kKeyReadAloud),
            readVoiceSetting(store, kKeyVoiceRate), readVoiceSetting(store, kKeyVoiceVolume)};
}

void writeReadAloud(SettingsStore& store, bool on)
{
    writeFlag(store, kSpeechSection, kKeyReadAloud, on);
}

void writeVoiceRate(SettingsStore& store, int rate)
{
    store.writeSetting(kApplication, kSpeechSection, kKeyVoiceRate,
                       QString::number(clampedVoiceSetting(rate)));
}

void writeVoiceVolume(SettingsStore& store, int volume)
{
    store.writeSetting(kApplication, kSpeechSection, kKeyVoiceVolume,
                       QString::number(clampedVoiceSetting(volume)));
}

bool readCopyPages(SettingsStore& store)
{
    return readStoredFlag(store, kClipboardSection, kKeyCopyPages);
}

void writeCopyPages(SettingsStore& store, bool on)
{
    writeFlag(store, kClipboardSection, kKeyCopyPages, on);
}

} // namespace lumieno
