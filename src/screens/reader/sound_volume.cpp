/*
 * Keeps the sound settings in step between the store, the host and the notice on screen. The
 * constructor reads them and gives the host its gain; later changes are built as a copy and go
 * through set(), which applies them.
 */
#include "sound_volume.h"

#include "platform/host/host.h"
#include "screens/actions/action_set.h"
#include "screens/widgets/reading_indicator.h"

namespace lumieno {

SoundVolume::SoundVolume(Host& host, SettingsStore& store, ReadingIndicator& indicator)
    : m_host(host), m_store(store), m_indicator(indicator), m_settings(readSoundSettings(store))
{
    m_host.setSoundVolume(m_settings.gain());
}

bool SoundVolume::canBeLouder() const
{
    // Muted at full volume still counts as able to go louder, because louder() also ends the mute.
    return m_settings.muted || m_settings.volume < SoundSettings::kMaxVolume;
}

bool SoundVolume::canBeQuieter() const
{
    return m_settings.volume > 0;
}

void SoundVolume::louder()
{
    SoundSettings louder = m_settings.louder();
    louder.muted = false;
    set(louder);
}

void SoundVolume::quieter()
{
    // The step is taken from the volume kept under the mute, so going quieter while muted can make
    // sound heard again.
    SoundSettings quieter = m_settings.quieter();
    quieter.muted = false;
    set(quieter);
}

void SoundVolume::toggleMute()
{
    SoundSettings toggled = m_settings;
    toggled.muted = !toggled.muted;
    set(toggled);
}

QString SoundVolume::shown() const
{
    return QStringLiteral("%1%").arg(m_settings.volume);
}

void SoundVolume::set(const SoundSettings& settings)
{
    // Settings that come out the same are neither written nor sent to the host, but the notice
    // below still appears.
    if (!(settings == m_settings)) {
        m_settings = settings;
        writeSoundSettings(m_store, m_settings);
        m_host.setSoundVolume(m_settings.gain());
    }
    // At volume 70 the notice reads "音量 70%"; while muted it gives no number, though the volume is
    // kept.
    m_indicator.showNotice(m_settings.muted ? QStringLiteral("消音")
                                            : QStringLiteral("音量 %1").arg(shown()));
}

void SoundVolume::offerActions(ActionSet& actions)
{
    using A = ReaderAction;
    actions.offer(
        A::VolumeUp, [this](const ActionInput&) { louder(); }, [this] { return canBeLouder(); });
    actions.offer(
        A::VolumeDown, [this](const ActionInput&) { quieter(); },
        [this] { return canBeQuieter(); });
    actions.offer(A::Mute, [this](const ActionInput&) { toggleMute(); });
    actions.setState(A::Mute, [this] { return m_settings.muted; });
}

} // namespace lumieno
