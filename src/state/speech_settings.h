#pragma once

#include <QString>
#include <optional>

namespace lumieno {

class SettingsStore;

// How pages are handed on beside the story, each in a section of its own
// beside the game's settings.
//
// "speech": "Read_aloud" 1 reads each page aloud (anything else is off, the
// default); "Voice_rate" and "Voice_volume", from -100 to 100 (0 the voice's
// usual one), how fast and how loud. Absent, or not a number, they leave the
// reader's own settings of the speech service as they are; beyond the range
// they are taken as its nearest end.
inline const QString kSpeechSection = QStringLiteral("speech");
inline const QString kKeyReadAloud = QStringLiteral("Read_aloud");
inline const QString kKeyVoiceRate = QStringLiteral("Voice_rate");
inline const QString kKeyVoiceVolume = QStringLiteral("Voice_volume");
constexpr int kVoiceSettingLimit = 100;
// A step of either in the reader's menu.
constexpr int kVoiceSettingStep = 10;

// "clipboard": "Copy_pages" 1 puts each page on the clipboard (and the
// primary selection) as it begins, for a reader's dictionary.
inline const QString kClipboardSection = QStringLiteral("clipboard");
inline const QString kKeyCopyPages = QStringLiteral("Copy_pages");

struct SpeechSettings
{
    bool readAloud = false;
    std::optional<int> rate;
    std::optional<int> volume;
};

// Never writes.
SpeechSettings readSpeechSettings(SettingsStore& store);
void writeReadAloud(SettingsStore& store, bool on);
// The value is brought within the range first.
void writeVoiceRate(SettingsStore& store, int rate);
void writeVoiceVolume(SettingsStore& store, int volume);
int clampedVoiceSetting(int value);

bool readCopyPages(SettingsStore& store);
void writeCopyPages(SettingsStore& store, bool on);

} // namespace lumieno
