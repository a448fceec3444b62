/*
 * Drops each text but still posts its done, so that a caller waiting for the end moves on.
 */
#include "silent_voice.h"

#include "platform/host/host.h"

namespace lumieno {

SilentVoice::SilentVoice(Host& host, const QString& why) : m_host(host)
{
    addNotice(why);
}

void SilentVoice::say(const QString&, std::function<void()> done)
{
    if (done)
        m_host.post(m_posted, std::move(done));
}

} // namespace lumieno
