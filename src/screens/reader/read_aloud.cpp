/*
 * Says each page through the host's voice and holds the page's automatic advance until the voice
 * is done. Every text gets a number from m_said, and m_holding tells whether a hold is still to be
 * released. Callbacks check these before acting, since the voice may finish after its page has
 * gone.
 */
#include "read_aloud.h"

#include "platform/host/host.h"
#include "platform/speech/voice.h"
#include "present/message_page.h"
#include "state/speech_settings.h"

namespace lumieno {

ReadAloud::ReadAloud(Parts parts) : m_parts(std::move(parts))
{
    // On from before, the voice is asked for at the first page, not
    // before: a window that is never told of pages (the author's) loads
    // nothing.
    m_on = readSpeechSettings(m_parts.store).readAloud;
}

ReadAloud::~ReadAloud()
{
    if (!m_voice)
        return;
    // The voice is the host's and outlives this object's use of it, so it is stopped only if a
    // page is still being said.
    if (m_holding)
        m_voice->stop();
    // Whatever the voice has yet to tell waits for the next window.
    m_voice->setNoticeHandler({});
}

Voice& ReadAloud::voice()
{
    if (m_voice)
        return *m_voice;
    m_voice = &m_parts.host.voice();
    // A rate or volume never set leaves the voice at its own.
    const SpeechSettings settings = readSpeechSettings(m_parts.store);
    if (settings.rate)
        m_voice->setRate(*settings.rate);
    if (settings.volume)
        m_voice->setVolume(*settings.volume);
    m_voice->setNoticeHandler(guarded(m_guard, m_parts.tell));
    return *m_voice;
}

void ReadAloud::setOn(bool on, const MessagePage& onScreen)
{
    if (on == m_on)
        return;
    // Set before pageStarted() below, which returns at once while m_on is false.
    m_on = on;
    writeReadAloud(m_parts.store, on);
    if (!on) {
        quiet();
        return;
    }
    voice();
    pageStarted(onScreen, ReadingPace::Normal);
}

void ReadAloud::setRate(int rate)
{
    // With no voice yet, the stored value is enough: voice() reads it when it first gets one.
    writeVoiceRate(m_parts.store, rate);
    if (m_voice)
        m_voice->setRate(clampedVoiceSetting(rate));
}

void ReadAloud::setVolume(int volume)
{
    writeVoiceVolume(m_parts.store, volume);
    if (m_voice)
        m_voice->setVolume(clampedVoiceSetting(volume));
}

int ReadAloud::rate() const
{
    return readSpeechSettings(m_parts.store).rate.value_or(0);
}

int ReadAloud::volume() const
{
    return readSpeechSettings(m_parts.store).volume.value_or(0);
}

QString ReadAloud::spokenText(const MessagePage& page)
{
    // Lines "ab" and "cd" are joined as "abcd", with no break for the voice to pause at.
    const QString text = page.lines.join(QString());
    if (page.speaker.isEmpty())
        return text;
    return page.speaker + QStringLiteral("。") + text;
}

void ReadAloud::pageStarted(const MessagePage& page, ReadingPace pace)
{
    if (!m_on)
        return;
    Voice& said = voice();
    const QString text = spokenText(page);
    if (pace != ReadingPace::Normal || !said.canSpeak() || text.isEmpty()) {
        quiet();
        return;
    }
    const quint64 saying = ++m_said;
    // Set before say(), so that the callback for its end finds a hold to release.
    m_holding = true;
    m_parts.holdPage(guarded(m_guard, [this, saying] {
        // The page went before the voice was done with it.
        if (saying != m_said)
            return;
        // The page has gone already, so the hold is dropped without releasePage().
        m_holding = false;
        m_voice->stop();
    }));
    said.say(text, guarded(m_guard, [this, saying] {
                 if (saying != m_said || !m_holding)
                     return;
                 m_holding = false;
                 m_parts.releasePage();
             }));
}

void ReadAloud::windowClosed()
{
    quiet();
}

void ReadAloud::paceChanged(ReadingPace pace)
{
    if (pace != ReadingPace::Normal)
        quiet();
}

void ReadAloud::quiet()
{
    // Makes callbacks of the text in progress stale: one that carries 4 finds m_said at 5 and
    // returns, which leaves the release to the lines below.
    ++m_said;
    if (m_voice)
        m_voice->stop();
    if (m_holding) {
        m_holding = false;
        m_parts.releasePage();
    }
}

} // namespace lumieno
