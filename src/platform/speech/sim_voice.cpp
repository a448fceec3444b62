/*
 * Plays out speech on the host's clock without a sound: say opens an utterance and starts the
 * timer, and the timer, stop or the next say closes it through end, which also posts its done.
 */
#include "sim_voice.h"

#include "platform/host/host.h"
#include "platform/host/timer.h"

#include <algorithm>

namespace lumieno {

SimVoice::SimVoice(Host& host, std::optional<QString> problem)
    : m_host(host), m_said(host.createTimer())
{
    m_said->setHandler([this] { end(false); });
    if (problem) {
        // Until this posted call runs, canSpeak is still true; a text being said by then is ended
        // as stopped.
        m_host.post(m_posted, [this, why = *problem] {
            m_canSpeak = false;
            addNotice(why);
            end(true);
        });
    }
}

SimVoice::~SimVoice() = default;

bool SimVoice::isSpeaking() const
{
    return !m_utterances.empty() && m_utterances.back().endedAt < 0;
}

void SimVoice::say(const QString& text, std::function<void()> done)
{
    end(true);
    m_utterances.push_back({m_host.now(), text});
    m_done = std::move(done);
    if (!m_canSpeak) {
        end(true);
        return;
    }
    // By default a text of 5 characters takes 500 ms. The floor of 1 ms lets an empty text end by
    // the timer too.
    const int ms =
        m_speakingTime ? m_speakingTime(text) : kMsPerCharacter * static_cast<int>(text.size());
    m_said->setInterval(std::max(1, ms));
    m_said->setEnabled(true);
}

void SimVoice::stop()
{
    end(true);
}

void SimVoice::end(bool stopped)
{
    m_said->setEnabled(false);
    if (isSpeaking()) {
        m_utterances.back().endedAt = m_host.now();
        m_utterances.back().stopped = stopped;
    }
    // m_done is emptied as it is posted, so that a second end cannot run it again.
    if (m_done)
        m_host.post(m_posted, std::exchange(m_done, {}));
}

} // namespace lumieno
