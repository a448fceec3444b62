/*
 * Decodes a file whole before touching any voice, so one that fails leaves the sounding clips
 * alone. The output owns the voices; m_voices only watches them and its pointers may turn null
 * between calls.
 */
#include "sound_player.h"

#include "sound_decoder.h"

#include <algorithm>

namespace lumieno {

namespace {

bool sounds(const QPointer<SoundVoice>& voice)
{
    return voice && voice->sounding();
}

} // namespace

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output) : m_output(std::move(output)) {}

SoundPlayer::~SoundPlayer()
{
    // Runs while m_output, which owns the voices, still exists.
    for (const QPointer<SoundVoice>& voice : m_voices) {
        if (voice)
            voice->stop();
    }
}

Result<int> SoundPlayer::play(const QByteArray& file, const QString& path)
{
    Result<SoundClip> clip = decodeSound(file, path);
    if (!clip)
        return clip.failure();
    // Room for the new voice: the oldest stops. It is only stopped here; the
    // output lets it go later.
    std::erase_if(m_voices, [](const QPointer<SoundVoice>& voice) { return !sounds(voice); });
    // Only sounding voices are left, so front() is not null. With four sounding, one stops and
    // three stay.
    while (m_voices.size() >= kVoices) {
        m_voices.front()->stop();
        m_voices.pop_front();
    }
    // Without a voice the clip's length is still returned.
    if (SoundVoice* voice = m_output->start(clip.value(), m_gain))
        m_voices.emplace_back(voice);
    return clip->durationMs;
}

void SoundPlayer::setVolume(double gain)
{
    m_gain = std::clamp(gain, 0.0, 1.0);
    for (const QPointer<SoundVoice>& voice : m_voices) {
        if (sounds(voice))
            voice->setVolume(m_gain);
    }
}

size_t SoundPlayer::voices() const
{
    return size_t(std::count_if(m_voices.begin(), m_voices.end(), sounds));
}

} // namespace lumieno
