#include "sound_backend.h"
#include "sound_output.h"
#include "sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

namespace lumieno {

namespace {

// The default audio device, through Qt Multimedia.
class AudioSinkOutput : public SoundOutput
{
public:
    QObject* start(const SoundClip& clip) override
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
        auto* sink = new QAudioSink(device, format);
        auto* buffer = new QBuffer(sink);
        buffer->setData(clip.samples);
        buffer->open(QIODevice::ReadOnly);
        // The output goes a while after the clip's end, once what the sound
        // server still holds of it has been heard; whatever it reports.
        QTimer::singleShot(clip.durationMs + 2000, sink, &QObject::deleteLater);
        sink->start(buffer);
        return sink;
    }
};

} // namespace

} // namespace lumieno

extern "C" Q_DECL_EXPORT lumieno::SoundBackend* lumieno_create_sound_backend()
{
    return new lumieno::SoundPlayer(std::make_unique<lumieno::AudioSinkOutput>());
}
