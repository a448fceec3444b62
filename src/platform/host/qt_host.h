#pragma once

#include "host.h"
#include "platform/input/controller_input.h"

#include <QElapsedTimer>
#include <functional>

namespace lumieno {

class ControllerBackend;
class ControllerSink;
class SoundBackend;

// The production host: Qt's precise timers, the application's event loop, the
// sound module (the decoder and Qt Multimedia, loaded when the first sound
// plays) and the controller module (SDL, loaded when the program asks for
// the controllers).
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

    explicit QtHost(QString programFolder, SoundBackendMaker makeSound = {},
                    ControllerBackendMaker makeControllers = {});
    ~QtHost() override;

    qint64 now() const override;
    std::unique_ptr<Timer> createTimer() override;
    using Host::post;
    void post(std::function<void()> task) override;
    void runModal(Window& window) override;
    void openModal(Window& window, std::function<void()> closed) override;
    Result<int> playSound(const QString& path, SoundMode mode) override;
    QString programFolder() const override { return m_programFolder; }
    ControllerSource& controllers() override { return m_controllerInput; }

    // Loads the controller module and starts reading the pads, once (later
    // calls say whether the first one could); false when there is no module
    // or SDL's controller support cannot start, and the game goes on without.
    bool startControllers();
    // A mapping line in SDL's format for a pad SDL does not know (checked
    // already, see checkedMappingLine); why SDL refuses it.
    Status addControllerMapping(const QString& line);

private:
    QString m_programFolder;
    QElapsedTimer m_clock;
    SoundBackendMaker m_makeSound;
    std::unique_ptr<SoundBackend> m_sound;
    bool m_soundLoaded = false;
    ControllerBackendMaker m_makeControllers;
    // The source outlives the module that reports to it.
    ControllerInput m_controllerInput;
    std::unique_ptr<ControllerBackend> m_controllers;
    bool m_controllersLoaded = false;
};

} // namespace lumieno
