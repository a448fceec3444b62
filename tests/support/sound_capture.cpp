#include "sound_capture.h"

#include "platform/sound/sound_player.h"

#include <algorithm>

namespace lumieno::testing {

QObject* SoundCapture::start(const SoundClip& clip)
{
    m_clips.push_back(clip);
    if (!m_device)
        return nullptr;
    auto* voice = new QObject;
    m_voices.emplace_back(voice);
    return voice;
}

int SoundCapture::sounding() const
{
    return int(std::count_if(m_voices.begin(), m_voices.end(),
                             [](const QPointer<QObject>& voice) { return !voice.isNull(); }));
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
