#pragma once

#include "readings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lumieno {

// The voice that reads pages aloud in Japanese, as the host gives it: on the
// desktop the speech service (speech-dispatcher, with the reader's own
// module), which is given each text as its kana reading; in tests a voice on
// simulated time that records what it is given. Nothing here waits: a text
// is said while the game goes on, and the voice tells when it is done.
class Voice
{
public:
    virtual ~Voice() = default;

    // Starts saying a Japanese text as it is written and returns at once;
    // whatever the voice was saying stops. done runs on the event loop once
    // the text has been said whole, or has been stopped or said over, and
    // never before say returns; a voice that cannot speak runs it at the
    // next turn.
    virtual void say(const QString& text, std::function<void()> done) = 0;
    // Stops what the voice is saying (its done runs).
    virtual void stop() = 0;
    // Whether it may still speak: false once it is known that it cannot
    // (no speech service, no Japanese voice).
    virtual bool canSpeak() const = 0;
    // How fast and how loud, from -100 to 100 (0 the voice's usual one); a
    // voice not set keeps the reader's own settings of the speech service.
    virtual void setRate(int rate) = 0;
    virtual void setVolume(int volume) = 0;
    // The game's own words with their readings, which the reading of a text
    // takes before the dictionary's.
    virtual void setReadings(const Readings& readings) = 0;

    // What the reader is to be told of the voice, each thing once for the
    // whole run: why it cannot speak, a problem with the game's readings.
    // The handler is given what is still untold at once, and what comes up
    // later as it does; without one, it waits for the next handler.
    void setNoticeHandler(std::function<void(const QString&)> handler)
    {
        m_onNotice = std::move(handler);
        while (m_onNotice && !m_untold.isEmpty())
            m_onNotice(m_untold.takeFirst());
    }
    void addNotice(const QString& notice)
    {
        if (m_onNotice)
            m_onNotice(notice);
        else
            m_untold << notice;
    }

private:
    std::function<void(const QString&)> m_onNotice;
    QStringList m_untold;
};

} // namespace lumieno
