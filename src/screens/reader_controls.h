#pragma once

#include "skip_control.h"

#include <QObject>

class QKeyEvent;

namespace lumieno {

class BacklogView;
class ChapterRunner;
class Window;

// What the game window offers a reader beside the story's own keys: Ctrl
// held or Tab to skip, the wheel turned up or PageUp to look back at the
// pages read (the backlog), Ctrl and C to copy the page on screen. It sees
// the window's keys and wheel in every state of reading, before the window's
// key preview, and leaves Enter, Space and every other key as they were.
class ReaderControls : public QObject
{
    Q_OBJECT
public:
    // content is where the backlog goes: over the whole of it.
    ReaderControls(Window& window, QWidget& content, ChapterRunner& runner);
    ~ReaderControls() override;

    SkipControl& skip() { return m_skip; }
    BacklogView& backlog() const { return *m_backlog; }

    // Opens the backlog over a waiting page, which it holds; false when no
    // page waits.
    bool openBacklog();
    // The page on screen as plain text onto the clipboard; an empty box
    // leaves the clipboard as it was.
    void copyPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(const QKeyEvent& key);
    void keyReleased(const QKeyEvent& key);
    void backlogClosed();

    Window& m_window;
    ChapterRunner& m_runner;
    SkipControl m_skip;
    BacklogView* m_backlog;
};

} // namespace lumieno
