#pragma once

class QString;

namespace lumieno {

class SettingsStore;
struct MessagePage;

// Each page onto the clipboard as it begins, for a reader's dictionary that
// watches it: the same text as Ctrl and C (the speaker's name on a line of
// its own, then the lines), and on X11 and Wayland onto the primary
// selection too. On or off as the store's "clipboard" section keeps it.
class PageClipboard
{
public:
    explicit PageClipboard(SettingsStore& store);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    // A page begins; one with no text leaves the clipboard as it was.
    void pageStarted(const MessagePage& page);

private:
    SettingsStore& m_store;
    bool m_on = false;
};

} // namespace lumieno
