#pragma once

#include "sound_backend.h"
#include "sound_output.h"

#include <QPointer>
#include <deque>
#include <memory>

namespace lumieno {

// Plays WAV files through an output: each file is decoded whole, then
// started. At most kVoices clips sound at once; a further one stops the
// oldest, so that sounds started in a row never pile up in memory. Stopping a
// voice never runs the event loop, so a sound started while the story reads
// lets nothing else happen before it returns. The volume is the player's:
// every voice sounds at it, and changes with it.
class SoundPlayer : public SoundBackend
{
public:
    static constexpr size_t kVoices = 4;

    explicit SoundPlayer(std::unique_ptr<SoundOutput> output);
    ~SoundPlayer() override;

    Result<int> play(const QByteArray& file, const QString& path) override;
    void setVolume(double gain) override;
    double volume() const { return m_gain; }

    // The voices sounding now.
    size_t voices() const;

private:
    std::unique_ptr<SoundOutput> m_output;
    // Oldest first; those that have ended are dropped at the next sound.
    std::deque<QPointer<SoundVoice>> m_voices;
    double m_gain = 1.0;
};

} // namespace lumieno
