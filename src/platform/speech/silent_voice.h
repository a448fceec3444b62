#pragma once

#include "platform/host/callback_guard.h"
#include "voice.h"

namespace lumieno {

class Host;

// The voice of a host that has none: the speech module could not be loaded
// (speech-dispatcher's library or MeCab is not installed). It says nothing,
// and the reader is told why once.
class SilentVoice : public Voice
{
public:
    SilentVoice(Host& host, const QString& why);

    void say(const QString& text, std::function<void()> done) override;
    void stop() override {}
    bool canSpeak() const override { return false; }
    void setRate(int) override {}
    void setVolume(int) override {}
    void setReadings(const Readings&) override {}

private:
    Host& m_host;
    CallbackGuard m_posted;
};

} // namespace lumieno
