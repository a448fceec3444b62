#pragma once

#include "state/sound_settings.h"

#include <QString>

namespace lumieno {

class ActionSet;
class Host;
class ReadingIndicator;
class SettingsStore;

// The volume of the game's sounds as the reader sets it, with keys or in the
// reader's menu: a step louder or quieter, or silent (mute), each at once on
// the sounds that play (Host::setSoundVolume), kept in the store's "sound"
// section and told for a moment where the reading tag stands. Raising or
// lowering the volume ends the mute. The game's own sound on/off is the
// settings dialog's: off, nothing plays, whatever the volume.
class SoundVolume
{
public:
    // Reads the store's volume and gives it to the host.
    SoundVolume(Host& host, SettingsStore& store, ReadingIndicator& indicator);

    const SoundSettings& settings() const { return m_settings; }
    void louder();
    void quieter();
    void toggleMute();
    bool canBeLouder() const;
    bool canBeQuieter() const;

    // The volume as the reader reads it: "70%".
    QString shown() const;
    // Offers volume up, down and mute in the window's set.
    void offerActions(ActionSet& actions);

private:
    void set(const SoundSettings& settings);

    Host& m_host;
    SettingsStore& m_store;
    ReadingIndicator& m_indicator;
    SoundSettings m_settings;
};

} // namespace lumieno
