/*
 * Ties the game's clock, timers, modal windows and sound to Qt. Time counts in milliseconds from
 * the host's construction. Modal windows run in a nested event loop, and the sound module is
 * looked up once, at the first clip that loads.
 */
#include "qt_host.h"

#include "sound_backend.h"
#include "timer.h"
#include "wav_info.h"
#include "window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <QTimer>

namespace lumieno {

namespace {

class QtTimer : public Timer
{
public:
    QtTimer()
    {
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
        // Enabling a running timer again leaves its countdown alone; setInterval() restarts it.
        if (m_enabled == enabled)
            return;
        m_enabled = enabled;
        update();
    }
    bool isEnabled() const override { return m_enabled; }

private:
    // The Qt timer runs only when enabled with an interval above 0. Enabled at 0 it stays stopped
    // but remembers the flag, so a later setInterval(50) starts it.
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

QtHost::QtHost(QString programFolder) : m_programFolder(std::move(programFolder))
{
    m_clock.start();
}

QtHost::~QtHost() = default;

qint64 QtHost::now() const
{
    return m_clock.elapsed();
}

void QtHost::sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtHost::processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::unique_ptr<Timer> QtHost::createTimer()
{
    return std::make_unique<QtTimer>();
}

void QtHost::runModal(Window& window)
{
    if (window.isUnloaded())
        return;
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&window, &Window::unloadedSignal, &loop, &QEventLoop::quit);
    window.show();
    window.raise();
    window.activateWindow();
    // A window unloaded while being shown has already sent its signal, and quit() does nothing to
    // a loop not yet running. Without this second check exec() would wait for a signal that has
    // passed.
    if (!window.isUnloaded())
        loop.exec();
}

Status QtHost::playSound(const QString& path, SoundMode mode)
{
    // The clip is read and checked here, by the program's own file rules,
    // before the audio libraries see any of it.
    Result<WavClip> clip = loadWavClip(path);
    // A missing clip counts as success and is just silent; other load failures go back to the
    // caller.
    if (!clip)
        return clip.reason() == Failure::Reason::Missing ? Status() : Status(clip.failure());
    if (!m_soundLoaded) {
        // The audio module sits beside the executable; without it the game
        // plays on in silence.
        m_soundLoaded = true;
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/lumieno_sound.so"));
        // QLibrary's destructor does not unload the module, so the backend's code outlives this
        // local.
        if (auto create = reinterpret_cast<LumienoCreateSoundBackend>(
                module.resolve("lumieno_create_sound_backend")))
            m_sound.reset(create());
    }
    if (m_sound)
        m_sound->play(clip.value(), mode);
    return {};
}

} // namespace lumieno
