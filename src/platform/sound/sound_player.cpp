#include "sound_player.h"

#include "sound_decoder.h"

#include <QObject>
#include <algorithm>

namespace lumieno {

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output) : m_output(std::move(output)) {}

SoundPlayer::~SoundPlayer()
{
    for (const QPointer<QObject>& voice : m_voices)
        delete voice.data();
}

Result<int> SoundPlayer::play(const QByteArray& file, const QString& path)
{
    Result<SoundClip> clip = decodeSound(file, path);
    if (!clip)
        return clip.failure();
    // Room for the new voice: the oldest goes.
    std::erase_if(m_voices, [](const QPointer<QObject>& voice) { return voice.isNull(); });
    while (m_voices.size() >= kVoices) {
        delete m_voices.front().data();
        m_voices.pop_front();
    }
    if (QObject* voice = m_output->start(clip.value()))
        m_voices.emplace_back(voice);
    return clip->durationMs;
}

size_t SoundPlayer::voices() const
{
    return size_t(std::count_if(m_voices.begin(), m_voices.end(),
                                [](const QPointer<QObject>& voice) { return !voice.isNull(); }));
}

} // namespace lumieno
