#pragma once

#include "platform/host/input_router.h"
#include "platform/host/listeners.h"
#include "platform/host/window.h"
#include "reader_menu.h"
#include "screens/actions/action_set.h"
#include "skip_control.h"

#include <QObject>
#include <functional>
#include <memory>

class QKeyEvent;

namespace lumieno {

class BacklogView;
class ChapterRunner;
class ReadingIndicator;

// What the game window offers a reader beside the story's own keys: Ctrl
// held or Tab to skip the pages read (Shift and Tab: unread ones too), the
// wheel turned up or PageUp to look back at the pages read (the backlog),
// Ctrl and C to copy the page on screen, Enter or Space to see the rest of a
// page being typed at once, the wheel turned down to move a waiting page on,
// A to turn the automatic advance on or off, V to read aloud or not, the
// reader's menu (a right click, the menu key), and the tag that shows
// skipping and automatic advance. Its actions (actions()) see the window's
// keys and wheel in every state of reading, at the input router's place for
// the window's controls, before the program's keys and the window's key
// preview; Enter and Space at a waiting page, and every other key, go on as
// they were. While the backlog or the menu is open, its own actions
// (backlogActions(), menu().actions()) take the input instead.
class ReaderControls : public QObject
{
    Q_OBJECT
public:
    // content is where the backlog goes: over the whole of it.
    ReaderControls(Window& window, QWidget& content, ChapterRunner& runner);
    ~ReaderControls() override;

    SkipControl& skip() { return m_skip; }
    BacklogView& backlog() const { return *m_backlog; }
    ReaderMenu& menu() { return m_menu; }
    ReadingIndicator& indicator() const { return *m_indicator; }

    // The reader's actions in the game window, and the backlog's over it.
    ActionSet& actions() { return m_actions; }
    ActionSet& backlogActions() { return m_backlogActions; }

    // Opens the backlog over a waiting page, which it holds; false when no
    // page waits.
    bool openBacklog();
    // Opens the reader's menu over the window, holding reading; false when
    // the backlog or the menu is open, or reading goes to a line.
    bool openMenu();
    // The page on screen as plain text onto the clipboard; an empty box
    // leaves the clipboard as it was.
    void copyPage();
    // The game state's automatic advance may have changed (the settings
    // dialog closed): the tag shows it, once A has been used here.
    void readingChanged();
    // What V does: reading aloud on or off, and whether it is on. Without
    // it, V is left alone.
    void setReadAloudKey(std::function<void()> toggle, std::function<bool()> isOn);
    // The pages of the backlog the window can go back to, by their serial
    // in the log, and going back to one: they are marked, and a click on
    // one, or Enter on the one selected, goes back to it.
    void setPagesToGoBackTo(std::function<bool(qint64 serial)> can,
                            std::function<void(qint64 serial)> go);
    // Whether A has been used in this window (the tag shows the automatic
    // advance from then on), carried over when the window starts afresh on
    // a page it goes back to.
    bool autoKeyUsed() const { return m_autoKeyUsed; }
    void setAutoKeyUsed(bool used);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerActions();
    void offerBacklogActions();
    bool takeInput(QEvent& event);
    bool keyPressed(const QKeyEvent& key);
    void toggleAutoAdvance();
    void skipChanged(bool skip);
    void backlogClosed();

    Window& m_window;
    ChapterRunner& m_runner;
    SkipControl m_skip;
    BacklogView* m_backlog;
    ReadingIndicator* m_indicator;
    std::function<void()> m_readAloudKey;
    std::function<void(qint64)> m_goBack;
    ActionSet m_actions{ActionScope::Reader, &m_window};
    ActionSet m_backlogActions{ActionScope::Backlog, &m_window};
    ReaderMenu m_menu;
    // The tag tells of the automatic advance only once A has been used in
    // this window: a reader who keeps to the settings dialog sees the message
    // panel as it always was.
    bool m_autoKeyUsed = false;
    Listening m_pace;
    std::unique_ptr<InputRouter::Hook> m_input;
};

} // namespace lumieno
