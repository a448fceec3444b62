#include "sound_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace lumieno {

namespace {

// At most this many clips sound at once; a further one stops the oldest, so
// that sounds started in a row never pile up in memory.
constexpr size_t kVoices = 4;

QAudioFormat::SampleFormat sampleFormatOf(WavFormat::Sample sample)
{
    switch (sample) {
    case WavFormat::Sample::UInt8:
        return QAudioFormat::UInt8;
    case WavFormat::Sample::Int16:
        return QAudioFormat::Int16;
    case WavFormat::Sample::Int24:
    case WavFormat::Sample::Int32:
        return QAudioFormat::Int32;
    case WavFormat::Sample::Float32:
        return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

// 24-bit samples are widened to 32 bits, which the audio output takes.
QByteArray widened24(const QByteArray& data)
{
    const qsizetype samples = data.size() / 3;
    QByteArray out(samples * 4, '\0');
    const char* from = data.constData();
    char* to = out.data();
    for (qsizetype i = 0; i < samples; ++i) {
        to[4 * i] = 0;
        to[4 * i + 1] = from[3 * i];
        to[4 * i + 2] = from[3 * i + 1];
        to[4 * i + 3] = from[3 * i + 2];
    }
    return out;
}

class MultimediaSoundBackend : public SoundBackend
{
public:
    void play(const WavClip& clip) override
    {
        // A machine without an audio device plays nothing.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(clip.info.format.sampleRate);
        format.setChannelCount(clip.info.format.channels);
        format.setSampleFormat(sampleFormatOf(clip.info.format.sample));

        auto* sink = new QAudioSink(device, format);
        auto* buffer = new QBuffer(sink);
        buffer->setData(clip.info.format.sample == WavFormat::Sample::Int24 ? widened24(clip.data)
                                                                            : clip.data);
        buffer->open(QIODevice::ReadOnly);
        // The output goes a while after the clip's end, once what the sound
        // server still holds of it has been heard; whatever it reports.
        QTimer::singleShot(clip.info.durationMs + 2000, sink, &QObject::deleteLater);
        keepVoice(sink);
        sink->start(buffer);
    }

private:
    void keepVoice(QAudioSink* sink)
    {
        std::erase_if(m_voices, [](const QPointer<QAudioSink>& voice) { return voice.isNull(); });
        while (m_voices.size() >= kVoices) {
            if (QAudioSink* oldest = m_voices.front())
                delete oldest;
            m_voices.pop_front();
        }
        m_voices.emplace_back(sink);
    }

    std::deque<QPointer<QAudioSink>> m_voices;
};

} // namespace

} // namespace lumieno

extern "C" Q_DECL_EXPORT lumieno::SoundBackend* lumieno_create_sound_backend()
{
    return new lumieno::MultimediaSoundBackend;
}
