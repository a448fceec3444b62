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
// device. Each voice is a plain object; a test deletes one to end it, as the
// device's voice ends by itself.
class SoundCapture : public SoundOutput
{
public:
    // A capture that stands for a machine without an audio device: it keeps
    // the clips but starts no voice.
    explicit SoundCapture(bool device = true) : m_device(device) {}

    QObject* start(const SoundClip& clip) override;

    const std::vector<SoundClip>& clips() const { return m_clips; }
    // Every voice started, in order; null once it has ended or been stopped.
    const std::vector<QPointer<QObject>>& voices() const { return m_voices; }
    // How many voices sound now.
    int sounding() const;

private:
    bool m_device;
    std::vector<SoundClip> m_clips;
    std::vector<QPointer<QObject>> m_voices;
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
