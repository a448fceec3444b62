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
    ~CapturedVoice() override { QCoreApplication::processEvents(); }

    bool sounding() const override { return !m_stopped; }
    void stop() override { m_stopped = true; }

private:
    bool m_stopped = false;
};

} // namespace

SoundVoice* SoundCapture::start(const SoundClip& clip)
{
    m_clips.push_back(clip);
    if (!m_device)
        return nullptr;
    auto* voice = new CapturedVoice(&m_owner);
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

CapturingHost::CapturingHost()
    : host(QString(), [this] {
          ++playersMade;
          auto output = std::make_unique<SoundCapture>();
          capture = output.get();
          return std::make_unique<SoundPlayer>(std::move(output));
      })
{
}

} // namespace lumieno::testing
