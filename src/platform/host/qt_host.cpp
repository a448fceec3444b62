#include "qt_host.h"

#include "platform/display/compositor.h"
#include "platform/input/controller_backend.h"
#include "platform/input/pad_watch.h"
#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_file.h"
#include "platform/speech/readings_file.h"
#include "platform/speech/silent_voice.h"
#include "platform/speech/speech_module.h"
#include "timer.h"
#include "window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibrary>
#include <QTimer>
#include <QWindow>

namespace lumieno {

namespace {

class QtTimer : public Timer
{
public:
    QtTimer()
    {
        // Qt's default timers may fire 5 % early or late; the game's paces
        // its typing and its waits to the millisecond.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }

    void setInterval(int ms) override
    {
        m_interval = ms;
        update();
    }
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override
    {
        if (m_enabled == enabled)
            return;
        m_enabled = enabled;
        update();
    }
    bool isEnabled() const override { return m_enabled; }

private:
    void update()
    {
        if (m_enabled && m_interval > 0)
            m_timer.start(m_interval);
        else
            m_timer.stop();
    }

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace

namespace {

// The sound module sits beside the executable; without it the game plays on
// in silence.
std::unique_ptr<SoundBackend> loadSoundModule()
{
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/lumieno_sound.so"));
    if (auto create = reinterpret_cast<LumienoCreateSoundBackend>(
            module.resolve("lumieno_create_sound_backend")))
        return std::unique_ptr<SoundBackend>(create());
    return nullptr;
}

// The controller module sits beside the executable too; without it, or
// where SDL finds no controller support, the game is played without pads.
std::unique_ptr<ControllerBackend> loadControllerModule(Host& host, ControllerSink& sink)
{
    QLibrary module(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/lumieno_controller.so"));
    if (auto create = reinterpret_cast<LumienoCreateControllerBackend>(
            module.resolve("lumieno_create_controller_backend")))
        return std::unique_ptr<ControllerBackend>(create(host, sink));
    return nullptr;
}

} // namespace

QtHost::QtHost(QString programFolder, SoundBackendMaker makeSound,
               ControllerBackendMaker makeControllers, VoiceMaker makeVoice)
    : m_programFolder(std::move(programFolder)),
      m_makeSound(makeSound ? std::move(makeSound) : SoundBackendMaker(loadSoundModule)),
      m_makeControllers(makeControllers ? std::move(makeControllers)
                                        : ControllerBackendMaker(loadControllerModule)),
      m_controllerInput(*this), m_makeVoice(std::move(makeVoice))
{
    m_clock.start();
}

QtHost::~QtHost() = default;

Voice& QtHost::voice()
{
    if (m_voice)
        return *m_voice;
    if (m_makeVoice)
        m_voice = m_makeVoice();
    if (!m_voice) {
        // The speech module sits beside the executable, with what it needs of
        // the system: speech-dispatcher's library and MeCab's.
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/lumieno_speech.so"));
        if (auto create =
                reinterpret_cast<LumienoCreateVoice>(module.resolve("lumieno_create_voice")))
            m_voice.reset(create());
        else
            m_voice = std::make_unique<SilentVoice>(
                *this,
                QStringLiteral("読み上げられません。\n読み上げには speech-dispatcher と MeCab "
                               "が要ります（Debian のパッケージ libspeechd2 と libmecab2）。"
                               "\n\n（%1）")
                    .arg(module.errorString()));
    }
    if (m_voice->canSpeak())
        giveGameReadings(*m_voice, m_programFolder);
    return *m_voice;
}

qint64 QtHost::now() const
{
    return m_clock.elapsed();
}

std::unique_ptr<Timer> QtHost::createTimer()
{
    return std::make_unique<QtTimer>();
}

void QtHost::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
}

namespace {

// The window of the program that a new one opens over: the modal one in
// front, else the one with the focus, else the last one shown.
QWindow* openerOf(const Window& window)
{
    const QWindow* own = window.windowHandle();
    if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal != own)
        return modal;
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus != own)
        return focus;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* other = *it;
        if (other != &window && other->isVisible() && other->windowHandle())
            return other->windowHandle();
    }
    return nullptr;
}

void showAbove(Window& window)
{
    // Where the compositor places the windows, the only way to have a dialog
    // over its window is to say which window it belongs to.
    if (!window.standsAlone() && compositor::placesWindows()) {
        if (QWindow* opener = openerOf(window)) {
            window.winId();
            window.windowHandle()->setTransientParent(opener);
        }
    }
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void QtHost::showModal(Window& window)
{
    std::erase_if(m_modals, [](const QPointer<Window>& gone) { return gone.isNull(); });
    m_modals.emplace_back(&window);
    QObject::connect(
        &window, &Window::unloadedSignal, &window,
        [this, &window] { std::erase(m_modals, QPointer<Window>(&window)); },
        Qt::SingleShotConnection);
    showAbove(window);
}

void QtHost::runModal(Window& window)
{
    if (window.isUnloaded())
        return;
    QEventLoop loop;
    QObject::connect(&window, &Window::unloadedSignal, &loop, &QEventLoop::quit);
    showModal(window);
    if (!window.isUnloaded())
        loop.exec();
}

void QtHost::openModal(Window& window, std::function<void()> closed)
{
    if (window.isUnloaded())
        return;
    QObject::connect(&window, &Window::unloadedSignal, &window, std::move(closed),
                     Qt::SingleShotConnection);
    showModal(window);
}

Window* QtHost::topModal() const
{
    // A window gone without being unloaded is no longer in front.
    for (auto it = m_modals.crbegin(); it != m_modals.crend(); ++it) {
        if (Window* window = it->data(); window && !window->isUnloaded())
            return window;
    }
    return nullptr;
}

Result<int> QtHost::playSound(const QString& path, SoundMode)
{
    // The file is read here, by the program's own file rules; the decoder
    // sees only its bytes.
    Result<QByteArray> file = readSoundFile(path);
    if (!file)
        return file.reason() == Failure::Reason::Missing ? Result<int>(0)
                                                         : Result<int>(file.failure());
    if (!m_soundLoaded) {
        m_soundLoaded = true;
        m_sound = m_makeSound();
        if (m_sound && m_soundGain != 1.0)
            m_sound->setVolume(m_soundGain);
    }
    if (!m_sound)
        return 0;
    return m_sound->play(file.value(), path);
}

void QtHost::setSoundVolume(double gain)
{
    // Nothing is loaded for it: the module takes it at the first sound.
    m_soundGain = gain;
    if (m_sound)
        m_sound->setVolume(gain);
}

void QtHost::startControllers(QStringList mappings, MappingRefused refused)
{
    if (m_controllersStarted)
        return;
    m_controllersStarted = true;
    m_controllerMappings = std::move(mappings);
    m_mappingRefused = std::move(refused);
    if (!qEnvironmentVariableIsEmpty(kControllerTestSwitch))
        return loadControllers();
    m_padWatch = std::make_unique<PadWatch>();
    m_padWatch->whenPresent([this] { loadControllers(); });
}

void QtHost::loadControllers()
{
    m_controllers = m_makeControllers(*this, m_controllerInput);
    if (!m_controllers)
        return;
    for (const QString& line : std::as_const(m_controllerMappings)) {
        if (const Status added = m_controllers->addMapping(line); !added && m_mappingRefused)
            m_mappingRefused(line, added.error());
    }
}

} // namespace lumieno
