#pragma once

#include "platform/host/callback_guard.h"
#include "voice.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumieno {

class Host;
class Timer;

// The voice of the simulated host: it records every text it is handed, when,
// and when it stopped saying it, and takes a time of the test's choosing to
// say each (by default kMsPerCharacter for each character of the text).
class SimVoice : public Voice
{
public:
    static constexpr int kMsPerCharacter = 100;

    // problem: why this voice cannot speak, found as a real voice finds it,
    // a turn after it is made; none when it speaks.
    SimVoice(Host& host, std::optional<QString> problem);
    ~SimVoice() override;

    void say(const QString& text, std::function<void()> done) override;
    void stop() override;
    bool canSpeak() const override { return m_canSpeak; }
    void setRate(int rate) override { m_rate = rate; }
    void setVolume(int volume) override { m_volume = volume; }
    void setReadings(const Readings& readings) override { m_readings = readings; }

    // --- the test's side ---

    struct Utterance
    {
        qint64 at = 0; // when it was handed to the voice
        QString text;
        qint64 endedAt = -1; // when it was said whole or stopped; -1 while it is said
        bool stopped = false;
    };
    const std::vector<Utterance>& utterances() const { return m_utterances; }
    bool isSpeaking() const;
    void setSpeakingTime(std::function<int(const QString& text)> time)
    {
        m_speakingTime = std::move(time);
    }
    std::optional<int> rate() const { return m_rate; }
    std::optional<int> volume() const { return m_volume; }
    const Readings& readings() const { return m_readings; }

private:
    void end(bool stopped);

    Host& m_host;
    std::unique_ptr<Timer> m_said;
    std::function<void()> m_done;
    std::function<int(const QString&)> m_speakingTime;
    std::vector<Utterance> m_utterances;
    std::optional<int> m_rate;
    std::optional<int> m_volume;
    Readings m_readings;
    bool m_canSpeak = true;
    CallbackGuard m_posted;
};

} // namespace lumieno
