#include "qt_host.h"

#include "timer.h"
#include "wav_info.h"
#include "window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>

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
    if (!window.isUnloaded())
        loop.exec();
}

void QtHost::playSound(const QString& path, SoundMode mode)
{
    // A missing or damaged file, or a machine without an audio device, plays
    // nothing; the clip's own length bounds a waiting sound, since the sound
    // effect never reports the end of a clip it cannot play.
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

} // namespace lumieno
