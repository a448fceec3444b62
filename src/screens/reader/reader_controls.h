#pragma once

#include "platform/host/listeners.h"
#include "skip_control.h"

#include <QObject>

class QKeyEvent;

namespace lumieno {

class BacklogView;
class ChapterRunner;
class ReadingIndicator;
class Window;

// What the game window offers a reader beside the story's own keys: Ctrl
// held or Tab to skip the pages read (Shift and Tab: unread ones too), the
// wheel turned up or PageUp to look back at the pages read (the backlog),
// Ctrl and C to copy the page on screen, Enter or Space to see the rest of a
// page being typed at once, the wheel turned down to move a waiting page on,
// A to turn the automatic advance on or off, and the tag that shows skipping
// and automatic advance. It sees the window's keys and wheel in every state
// of reading, before the window's key preview, and leaves Enter and Space at
// a waiting page, and every other key, as they were.
class ReaderControls : public QObject
{
    Q_OBJECT
public:
    // content is where the backlog goes: over the whole of it.
    ReaderControls(Window& window, QWidget& content, ChapterRunner& runner);
    ~ReaderControls() override;

    SkipControl& skip() { return m_skip; }
    BacklogView& backlog() const { return *m_backlog; }
    ReadingIndicator& indicator() const { return *m_indicator; }

    // Opens the backlog over a waiting page, which it holds; false when no
    // page waits.
    bool openBacklog();
    // The page on screen as plain text onto the clipboard; an empty box
    // leaves the clipboard as it was.
    void copyPage();
    // The game state's automatic advance may have changed (the settings
    // dialog closed): the tag shows it, once A has been used here.
    void readingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(const QKeyEvent& key);
    void keyReleased(const QKeyEvent& key);
    bool wheelTurned(QPoint angleDelta);
    void toggleAutoAdvance();
    void skipChanged(bool skip);
    void backlogClosed();

    Window& m_window;
    ChapterRunner& m_runner;
    SkipControl m_skip;
    BacklogView* m_backlog;
    ReadingIndicator* m_indicator;
    int m_wheelDown = 0; // the wheel turned down by less than a notch so far
    // The tag tells of the automatic advance only once A has been used in
    // this window: a reader who keeps to the settings dialog sees the message
    // panel as it always was.
    bool m_autoKeyUsed = false;
    Listening m_pace;
};

} // namespace lumieno
