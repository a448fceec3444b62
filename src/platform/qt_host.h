#pragma once

#include "host.h"

#include <QElapsedTimer>

namespace lumieno {

class SoundBackend;

// The production host: Qt's precise timers, the application's event loop and
// Qt Multimedia for sound (loaded when the first sound plays).
class QtHost : public Host
{
public:
    explicit QtHost(QString programFolder);
    ~QtHost() override;

    qint64 now() const override;
    std::unique_ptr<Timer> createTimer() override;
    void post(std::function<void()> task) override;
    void runModal(Window& window) override;
    void openModal(Window& window, std::function<void()> closed) override;
    Result<int> playSound(const QString& path, SoundMode mode) override;
    QString programFolder() const override { return m_programFolder; }

private:
    QString m_programFolder;
    QElapsedTimer m_clock;
    std::unique_ptr<SoundBackend> m_sound;
    bool m_soundLoaded = false;
};

} // namespace lumieno
