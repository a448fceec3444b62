#pragma once

#include "host.h"
#include "platform/input/controller_input.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

namespace lumieno {

class ControllerBackend;
class ControllerSink;
class PadWatch;
class SoundBackend;
class Voice;

// The production host: Qt's precise timers, the application's event loop, the
// sound module (the decoder and Qt Multimedia, loaded when the first sound
// plays), the controller module (SDL, loaded when the program asks for the
// controllers) and the speech module (speech-dispatcher and MeCab, loaded when
// reading aloud is first turned on).
class QtHost : public Host
{
public:
    // Makes what plays the sounds, when the first one plays; nullptr plays
    // nothing. By default the sound module beside the executable.
    using SoundBackendMaker = std::function<std::unique_ptr<SoundBackend>()>;

    // Makes what reads the controllers; nullptr reads none. By default the
    // controller module beside the executable.
    using ControllerBackendMaker =
        std::function<std::unique_ptr<ControllerBackend>(Host&, ControllerSink&)>;
    // Makes the voice, the first time it is asked for; by default the speech
    // module's, or a voice that says why it cannot speak.
    using VoiceMaker = std::function<std::unique_ptr<Voice>()>;

    explicit QtHost(QString programFolder, SoundBackendMaker makeSound = {},
                    ControllerBackendMaker makeControllers = {}, VoiceMaker makeVoice = {});
    ~QtHost() override;

    qint64 now() const override;
    std::unique_ptr<Timer> createTimer() override;
    using Host::post;
    void post(std::function<void()> task) override;
    void runModal(Window& window) override;
    void openModal(Window& window, std::function<void()> closed) override;
    Window* topModal() const override;
    Result<int> playSound(const QString& path, SoundMode mode) override;
    void setSoundVolume(double gain) override;
    Voice& voice() override;
    QString programFolder() const override { return m_programFolder; }
    ControllerSource& controllers() override { return m_controllerInput; }

    // Reads the game controllers from now on (once; later calls do
    // nothing): the controller module is loaded as soon as a pad is plugged
    // in (at once when one is, or under the module's test switch) and given
    // the mapping lines in SDL's format for pads SDL does not know (checked
    // already, see checkedMappingLine); refused hears of a line SDL does not
    // take, with why. Without the module, or where SDL's controller support
    // cannot start, the game goes on without controllers.
    using MappingRefused = std::function<void(const QString& line, const QString& why)>;
    void startControllers(QStringList mappings = {}, MappingRefused refused = {});
    // Whether the module has been loaded and reads the pads.
    bool readsControllers() const { return m_controllers != nullptr; }

private:
    QString m_programFolder;
    QElapsedTimer m_clock;
    SoundBackendMaker m_makeSound;
    std::unique_ptr<SoundBackend> m_sound;
    bool m_soundLoaded = false;
    double m_soundGain = 1.0; // handed to the module once it is loaded
    void loadControllers();
    // Shows the window modally, and keeps it among the modal windows until
    // it is unloaded.
    void showModal(Window& window);

    std::vector<QPointer<Window>> m_modals;
    ControllerBackendMaker m_makeControllers;
    // The source outlives the module that reports to it.
    ControllerInput m_controllerInput;
    std::unique_ptr<PadWatch> m_padWatch;
    QStringList m_controllerMappings;
    MappingRefused m_mappingRefused;
    bool m_controllersStarted = false;
    std::unique_ptr<ControllerBackend> m_controllers;

    VoiceMaker m_makeVoice;
    std::unique_ptr<Voice> m_voice;
};

} // namespace lumieno
