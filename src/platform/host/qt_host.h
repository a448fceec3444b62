#pragma once

#include "host.h"

#include <QElapsedTimer>
#include <functional>

namespace lumieno {

class SoundBackend;
class Voice;

// The production host: Qt's precise timers, the application's event loop, the
// sound module (the decoder and Qt Multimedia, loaded when the first sound
// plays) and the speech module (speech-dispatcher and MeCab, loaded when
// reading aloud is first turned on).
class QtHost : public Host
{
public:
    // Makes what plays the sounds, when the first one plays; nullptr plays
    // nothing. By default the sound module beside the executable.
    using SoundBackendMaker = std::function<std::unique_ptr<SoundBackend>()>;

    // Makes the voice, the first time it is asked for; by default the speech
    // module's, or a voice that says why it cannot speak.
    using VoiceMaker = std::function<std::unique_ptr<Voice>()>;

    explicit QtHost(QString programFolder, SoundBackendMaker makeSound = {},
                    VoiceMaker makeVoice = {});
    ~QtHost() override;

    qint64 now() const override;
    std::unique_ptr<Timer> createTimer() override;
    using Host::post;
    void post(std::function<void()> task) override;
    void runModal(Window& window) override;
    void openModal(Window& window, std::function<void()> closed) override;
    Result<int> playSound(const QString& path, SoundMode mode) override;
    Voice& voice() override;
    QString programFolder() const override { return m_programFolder; }

private:
    QString m_programFolder;
    QElapsedTimer m_clock;
    SoundBackendMaker m_makeSound;
    std::unique_ptr<SoundBackend> m_sound;
    bool m_soundLoaded = false;
    VoiceMaker m_makeVoice;
    std::unique_ptr<Voice> m_voice;
};

} // namespace lumieno
