#pragma once

#include <QString>

namespace lumieno {

class SettingsStore;

// How loud the game's sounds are, kept in a section of its own beside the
// game's settings: "sound": "Volume", 0 to 100 in steps of 10 (100 when
// absent or not a number; a value beyond the range is taken as its nearest
// end, one between two steps as the nearest step), and "Mute" 1 for silence
// whatever the volume. The game's own "Sound_use" keeps its meaning: off,
// nothing plays at all, whatever these say.
inline const QString kSoundSection = QStringLiteral("sound");
inline const QString kKeyVolume = QStringLiteral("Volume");
inline const QString kKeyMute = QStringLiteral("Mute");

struct SoundSettings
{
    static constexpr int kMaxVolume = 100;
    static constexpr int kStep = 10;
    // Each step down is 3 dB quieter: half the power, a step the ear hears
    // clearly and alike at every level (loudness follows the logarithm of
    // the power), so 50 % is -15 dB and 10 %, the quietest, -27 dB. An
    // amplitude factor of 10^(-3/20) = 0.708 a step; 0 % is silence.
    static constexpr double kDecibelsPerStep = 3.0;

    int volume = kMaxVolume;
    bool muted = false;

    // A step up or down, within the range.
    SoundSettings louder() const;
    SoundSettings quieter() const;
    // The amplitude factor the sounds play at: 0 muted or at 0 %, 1 at 100 %.
    double gain() const;
    bool operator==(const SoundSettings&) const = default;
};

// The volume within the range, at the nearest step.
int steppedVolume(int volume);
// The gain of a volume (a step of the range), unmuted.
double volumeGain(int volume);

// Never writes.
SoundSettings readSoundSettings(SettingsStore& store);
void writeSoundSettings(SettingsStore& store, const SoundSettings& settings);

} // namespace lumieno
