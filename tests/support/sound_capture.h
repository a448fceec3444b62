#pragma once

#include "platform/host/qt_host.h"
#include "platform/sound/sound_clip.h"
#include "platform/sound/sound_output.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace lumieno::testing {

// An audio output that keeps every clip handed to it, in place of the audio
// device. Its voices sound until they are stopped, or deleted by the test as
// the device's voice ends by itself; like Qt's audio sink, a voice runs the
// event loop when it is deleted.
class SoundCapture : public SoundOutput
{
public:
    // A capture that stands for a machine without an audio device: it keeps
    // the clips but starts no voice.
    explicit SoundCapture(bool device = true) : m_device(device) {}

    SoundVoice* start(const SoundClip& clip, double gain) override;

    const std::vector<SoundClip>& clips() const { return m_clips; }
    // Every voice started, in order; null once the test has deleted it.
    const std::vector<QPointer<SoundVoice>>& voices() const { return m_voices; }
    // How many voices sound now.
    int sounding() const;
    // The gain of each voice started, in order, as it is now.
    std::vector<double> gains() const;

private:
    bool m_device;
    std::vector<SoundClip> m_clips;
    std::vector<QPointer<SoundVoice>> m_voices;
    // Holds the voices the test has not deleted.
    QObject m_owner;
};

// The production host whose sounds go to a capture instead of the device,
// through the player the sound module holds: the program's own reading of the
// file, the decoder, the voices.
struct CapturingHost
{
    CapturingHost();

    QtHost host;
    SoundCapture* capture = nullptr; // owned by the host's player, once made
    int playersMade = 0;
};

} // namespace lumieno::testing
