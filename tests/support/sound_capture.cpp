/*
 * Records the clips a player starts and hands back voices that only remember their gain and
 * whether they were stopped, so tests can inspect playback without a device.
 */
#include "sound_capture.h"

#include "platform/sound/sound_player.h"

#include <QCoreApplication>
#include <algorithm>

namespace lumieno::testing {

namespace {

class CapturedVoice : public SoundVoice
{
public:
    explicit CapturedVoice(QObject* owner) { setParent(owner); }
    // Runs before QObject's destructor clears the QPointers, so handlers called here still find
    // this voice in m_voices.
    ~CapturedVoice() override { QCoreApplication::processEvents(); }

    bool sounding() const override { return !m_stopped; }
    void stop() override { m_stopped = true; }
    void setVolume(double gain) override { m_gain = gain; }
    double gain() const { return m_gain; }

private:
    bool m_stopped = false;
    double m_gain = 1.0;
};

} // namespace

SoundVoice* SoundCapture::start(const SoundClip& clip, double gain)
{
    m_clips.push_back(clip);
    if (!m_device)
        return nullptr;
    auto* voice = new CapturedVoice(&m_owner);
    voice->setVolume(gain);
    m_voices.emplace_back(voice);
    return voice;
}

int SoundCapture::sounding() const
{
    return int(
        std::count_if(m_voices.begin(), m_voices.end(), [](const QPointer<SoundVoice>& voice) {
            return voice && voice->sounding();
        }));
}

std::vector<double> SoundCapture::gains() const
{
    std::vector<double> gains;
    // A deleted voice yields -1.0 to keep later indexes in step; the cast holds because start()
    // adds only CapturedVoice objects.
    for (const QPointer<SoundVoice>& voice : m_voices)
        gains.push_back(voice ? static_cast<const CapturedVoice*>(voice.data())->gain() : -1.0);
    return gains;
}

CapturingHost::CapturingHost()
    : host(QString(), [this] {
          ++playersMade;
          auto output = std::make_unique<SoundCapture>();
          // Taken before the move empties output. The members capture and playersMade are
          // initialised after host, so a player made during host's construction would be lost from
          // both.
          capture = output.get();
          return std::make_unique<SoundPlayer>(std::move(output));
      })
{
}

} // namespace lumieno::testing
