#pragma once

#include <functional>
#include <memory>

namespace lumieno {

class Host;
class Timer;

// When the player skips: while Ctrl is held (or a game controller's button
// held to skip, the pages read or every page), or from one Tab (or Shift and
// Tab) to the next.
// Ctrl skips only once it has been held alone for kHoldMs on the game's
// clock, so Ctrl with another key (a shortcut: Ctrl and C, Ctrl and +) never
// skips a page. Skipping that stopped by itself (a dialog, the ending panel,
// an error) or was stopped starts again only at a new press: a Ctrl still
// held after a dialog has to be let go and pressed again, a Tab pressed
// again.
class SkipControl
{
public:
    static constexpr int kHoldMs = 200;

    // skip runs whenever skipping starts (true) or stops (false).
    SkipControl(Host& host, std::function<void(bool skip)> skip);
    ~SkipControl();

    // Presses and releases as the window sees them; a key that repeats by
    // itself while held is no new press. Held to skip every page, read or
    // not (unread), it does as Ctrl does.
    void ctrlPressed(bool unread = false);
    void ctrlReleased();
    // Another key pressed while Ctrl is down makes Ctrl part of a shortcut.
    void otherKeyPressed();
    void tabPressed();
    // As Tab, but the skipping it starts passes unread pages too.
    void backtabPressed();
    // Skipping stops and nothing of it is pending; skip(false) runs if it was
    // skipping.
    void stop();
    // Reading went back to normal by itself: as stop(), but without telling.
    void stoppedByReading();

    bool isSkipping() const { return m_ctrl == Ctrl::Skipping || m_tab; }
    // The skipping going on passes unread pages too: started by Shift and
    // Tab, or held for every page.
    bool skipsUnread() const
    {
        return (m_tab && m_tabUnread) || (m_ctrl == Ctrl::Skipping && m_ctrlUnread);
    }

private:
    enum class Ctrl
    {
        Up,
        Held,     // down alone, not yet for kHoldMs
        Skipping, // held alone long enough
        Spent,    // down, but no longer skipping: part of a shortcut, or stopped
    };
    void update(bool wasSkipping);
    void reset();
    void toggleTab(bool unread);

    std::function<void(bool)> m_skip;
    std::unique_ptr<Timer> m_hold;
    Ctrl m_ctrl = Ctrl::Up;
    bool m_ctrlUnread = false;
    bool m_tab = false;
    bool m_tabUnread = false;
};

} // namespace lumieno
