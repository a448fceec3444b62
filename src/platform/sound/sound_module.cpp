#include "sound_backend.h"
#include "sound_output.h"
#include "sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace lumieno {

namespace {

// A clip on the default audio device, through Qt Multimedia. Qt 6.4's
// PulseAudio sink runs the event loop when it is deleted, and asserts there
// if it was deleted while it still played: a voice is stopped first and
// deleted later, from the event loop, never inside a call of the game's.
class AudioSinkVoice : public SoundVoice
{
public:
    AudioSinkVoice(const QAudioDevice& device, const QAudioFormat& format, const SoundClip& clip,
                   double gain)
        : m_sink(device, format)
    {
        // Before the first samples go: the sink scales what it writes.
        m_sink.setVolume(gain);
        m_buffer.setData(clip.samples);
        m_buffer.open(QIODevice::ReadOnly);
        // The voice ends a while after the clip's end, once what the sound
        // server still holds of it has been heard; whatever it reports.
        m_end.setSingleShot(true);
        QObject::connect(&m_end, &QTimer::timeout, this, [this] { stop(); });
        m_end.start(clip.durationMs + 2000);
        m_sink.start(&m_buffer);
    }

    bool sounding() const override { return m_sounding; }

    // Heard once the sound server plays what the sink writes from now on.
    void setVolume(double gain) override { m_sink.setVolume(gain); }

    void stop() override
    {
        if (!m_sounding)
            return;
        m_sounding = false;
        m_end.stop();
        m_sink.stop();
        // The samples go at once; the voice, from the event loop.
        m_buffer.close();
        m_buffer.setData(QByteArray());
        deleteLater();
    }

private:
    // The sink reads the buffer to its end: the buffer goes after it.
    QBuffer m_buffer;
    QAudioSink m_sink;
    QTimer m_end;
    bool m_sounding = true;
};

class AudioSinkOutput : public SoundOutput
{
public:
    ~AudioSinkOutput() override
    {
        // The program is ending; each sink still runs the event loop as it
        // goes, and may let others go meanwhile.
        for (const QPointer<AudioSinkVoice>& voice : m_voices) {
            if (voice) {
                voice->stop();
                delete voice.data();
            }
        }
    }

    SoundVoice* start(const SoundClip& clip, double gain) override
    {
        // A machine without an audio device plays nothing.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return nullptr;
        QAudioFormat format;
        format.setSampleRate(clip.sampleRate);
        format.setChannelCount(clip.channels);
        format.setSampleFormat(clip.sample == SoundClip::Sample::Int16 ? QAudioFormat::Int16
                                                                       : QAudioFormat::Float);
        std::erase_if(m_voices, [](const QPointer<AudioSinkVoice>& voice) { return !voice; });
        auto* voice = new AudioSinkVoice(device, format, clip, gain);
        m_voices.emplace_back(voice);
        return voice;
    }

private:
    // Every voice not yet let go, sounding or waiting to be deleted.
    std::vector<QPointer<AudioSinkVoice>> m_voices;
};

} // namespace

} // namespace lumieno

extern "C" Q_DECL_EXPORT lumieno::SoundBackend* lumieno_create_sound_backend()
{
    return new lumieno::SoundPlayer(std::make_unique<lumieno::AudioSinkOutput>());
}
