#pragma once

#include "platform/host/callback_guard.h"
#include "script/line_outcome.h"

#include <QString>
#include <functional>

namespace lumieno {

class Host;
class SettingsStore;
class Voice;
struct MessagePage;

// Reading each page aloud as it begins: the speaker's name as the backlog
// shows it, then the text, the lead character's name as the reader gave it.
// The voice stops when the page goes (the reader moves on, the window
// closes) and while the story skips; with automatic advance on, a page waits
// for its voice to end before its countdown starts. Turned on or off (V),
// kept in the store's "speech" section with the voice's rate and volume.
//
// The voice, and with it the speech module, is asked for only when reading
// aloud is on, at the first page or as it is turned on; a voice that cannot
// speak here is told of once, and then nothing else changes: no page waits
// for it.
class ReadAloud
{
public:
    struct Parts
    {
        Host& host;
        SettingsStore& store;
        // The page's automatic advance held while its text is said, and let
        // go once it is; gone runs when the page goes first.
        std::function<void(std::function<void()> gone)> holdPage;
        std::function<void()> releasePage;
        // What the reader is told of the voice (a box over the game window).
        std::function<void(const QString&)> tell;
    };

    explicit ReadAloud(Parts parts);
    ~ReadAloud();

    bool isOn() const { return m_on; }
    // On or off, as the store keeps it. Turned on, the voice reads the page
    // on screen, when one is given (empty: none).
    void setOn(bool on, const MessagePage& onScreen);
    void toggle(const MessagePage& onScreen) { setOn(!m_on, onScreen); }
    // How fast and how loud, from -100 to 100, kept in the store; 0 (the
    // voice's own) until set.
    void setRate(int rate);
    void setVolume(int volume);
    int rate() const;
    int volume() const;

    // A page begins, at the pace reading is at.
    void pageStarted(const MessagePage& page, ReadingPace pace);
    // Reading leaves its normal pace (skipping starts): the voice stops at
    // once, not only at the next page.
    void paceChanged(ReadingPace pace);
    // The window closes: nothing more is said.
    void windowClosed();

    // What the voice is given for a page: the speaker and a pause, then the
    // lines as one text (they are one text broken for the box).
    static QString spokenText(const MessagePage& page);

private:
    // The voice, asked for once reading aloud is on.
    Voice& voice();
    void quiet();

    Parts m_parts;
    Voice* m_voice = nullptr;
    bool m_on = false;
    // Which text is being said; a voice done with an earlier one is not
    // listened to.
    quint64 m_said = 0;
    bool m_holding = false;
    CallbackGuard m_guard;
};

} // namespace lumieno
