/*
 * Reads, steps and writes the sound volume and turns it into an amplitude factor, with
 * steppedVolume bringing values to a step on each of these paths.
 */
#include "sound_settings.h"

#include "game_state.h"
#include "platform/store/settings_store.h"

#include <algorithm>
#include <cmath>

namespace lumieno {

// Clamping first keeps the rounding within the range: 44 gives 49 / 10 * 10 = 40, 45 gives 50, and
// 130 becomes 100.
int steppedVolume(int volume)
{
    const int within = std::clamp(volume, 0, SoundSettings::kMaxVolume);
    constexpr int step = SoundSettings::kStep;
    return (within + step / 2) / step * step;
}

double volumeGain(int volume)
{
    const int steps = steppedVolume(volume) / SoundSettings::kStep;
    if (steps == 0)
        return 0.0;
    constexpr int allSteps = SoundSettings::kMaxVolume / SoundSettings::kStep;
    // Counted down from full volume: 50 is 5 steps of 10, so 5 steps down, -15 dB and a factor of
    // about 0.178.
    const double decibels = -SoundSettings::kDecibelsPerStep * (allSteps - steps);
    return std::pow(10.0, decibels / 20.0);
}

SoundSettings SoundSettings::louder() const
{
    return {steppedVolume(volume + kStep), muted};
}

SoundSettings SoundSettings::quieter() const
{
    return {steppedVolume(volume - kStep), muted};
}

double SoundSettings::gain() const
{
    return muted ? 0.0 : volumeGain(volume);
}

SoundSettings readSoundSettings(SettingsStore& store)
{
    SoundSettings settings;
    bool ok = false;
    const int volume =
        store.readSetting(kApplication, kSoundSection, kKeyVolume, QString()).trimmed().toInt(&ok);
    if (ok)
        settings.volume = steppedVolume(volume);
    settings.muted = readStoredFlag(store, kSoundSection, kKeyMute);
    return settings;
}

// Steps the volume again, since the struct's field can be set to any number.
void writeSoundSettings(SettingsStore& store, const SoundSettings& settings)
{
    (void)store.writeSettings(
        kApplication, kSoundSection,
        {{kKeyVolume, QString::number(steppedVolume(settings.volume))},
         {kKeyMute, settings.muted ? QStringLiteral("1") : QStringLiteral("0")}});
}

} // namespace lumieno
