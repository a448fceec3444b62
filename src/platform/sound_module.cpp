#include "sound_backend.h"
#include "wav_info.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace lumieno {

namespace {

class MultimediaSoundBackend : public SoundBackend
{
public:
    void play(const QString& path, SoundMode mode) override
    {
        // A missing or damaged file, or a machine without an audio device,
        // plays nothing; the clip's own length bounds a waiting sound, since the
        // sound effect never reports the end of a clip it cannot play.
        const WavInfo info = readWavInfo(path);
        if (!info.valid || QMediaDevices::audioOutputs().isEmpty())
            return;
        auto* effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
        QTimer::singleShot(info.durationMs + 2000, effect, &QObject::deleteLater);
        effect->play();
        if (mode == SoundMode::Wait && info.durationMs > 0) {
            // Play to the end; the player's input waits until the sound is over.
            QEventLoop loop;
            QTimer::singleShot(info.durationMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
};

} // namespace

} // namespace lumieno

extern "C" Q_DECL_EXPORT lumieno::SoundBackend* lumieno_create_sound_backend()
{
    return new lumieno::MultimediaSoundBackend;
}
