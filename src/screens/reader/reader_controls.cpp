#include "reader_controls.h"

#include "platform/host/window.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/reading_indicator.h"
#include "script/chapter_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWheelEvent>

namespace lumieno {

using A = ReaderAction;

ReaderControls::ReaderControls(Window& window, QWidget& content, ChapterRunner& runner)
    : QObject(&window), m_window(window), m_runner(runner),
      m_skip(window.host(), [this](bool skip) { skipChanged(skip); }),
      m_backlog(new BacklogView(runner.messages().pageLog(), &content)),
      m_indicator(new ReadingIndicator(&content, window.host())), m_menu(window, content, runner)
{
    // Reading that goes back to normal by itself (a dialog, the ending panel,
    // an error) ends skipping until a new press.
    m_pace = m_runner.listenToPace([this](ReadingPace pace) {
        if (pace == ReadingPace::Normal)
            m_skip.stoppedByReading();
        m_indicator->setSkipping(pace == ReadingPace::Skip);
    });
    readingChanged();
    offerActions();
    offerBacklogActions();
    connect(m_backlog, &BacklogView::dismissed, this, [this] { backlogClosed(); });
    connect(m_backlog, &BacklogView::rightClicked, this,
            [this] { m_backlogActions.takeClick(ClickRegion::Backlog, Qt::RightButton); });
    connect(m_backlog, &BacklogView::pageChosen, this, [this](qint64 serial) {
        if (m_goBack)
            m_goBack(serial);
    });
    connect(&window, &Window::unloadedSignal, this, [this] {
        m_skip.stop();
        m_backlog->dismiss();
        m_menu.close();
    });
    window.installEventFilter(this);
    m_input = InputRouter::hook(InputRouter::Place::Controls, &window,
                                [this](Window&, QEvent& event) { return takeInput(event); });
}

ReaderControls::~ReaderControls() = default;

void ReaderControls::offerActions()
{
    m_actions.offer(
        A::NextPage,
        [this](const ActionInput& input) {
            // A key the key preview handed on goes to the story's KeyDown, as
            // it always did; anything else is as a click on the next-marker.
            if (input.kind == ActionInput::Kind::Key) {
                int keyCode = input.key;
                m_runner.KeyDown(keyCode);
            } else {
                m_runner.nextMarkerClicked();
            }
        },
        [this] { return m_runner.isWaitingForPlayer(); });
    m_actions.offer(
        A::FinishPage, [this](const ActionInput&) { m_runner.messagePanelClicked(); },
        [this] { return m_runner.messages().isTyping(); });
    // Reading to a line keeps its own pace: Ctrl and Tab leave skipping as
    // it was, so that it starts at the next press once the page is there.
    // Held for every page (a controller's right shoulder), as Ctrl is held.
    const auto mayHoldSkip = [this] {
        return !m_backlog->isOpen() && !m_menu.isOpen() && !m_runner.isReadingToLine();
    };
    for (const bool unread : {false, true}) {
        m_actions.offer(
            unread ? A::SkipAllHeld : A::SkipReadHeld,
            [this, unread](const ActionInput& input) {
                if (input.release)
                    m_skip.ctrlReleased();
                else
                    m_skip.ctrlPressed(unread);
            },
            mayHoldSkip);
    }
    m_actions.offer(A::SkipRead, [this](const ActionInput&) {
        if (!m_runner.isReadingToLine())
            m_skip.tabPressed();
    });
    m_actions.offer(A::SkipAll, [this](const ActionInput&) { m_skip.backtabPressed(); });
    m_actions.offer(A::AutoAdvance, [this](const ActionInput&) { toggleAutoAdvance(); });
    m_actions.setState(A::AutoAdvance, [this] { return m_runner.isAutoAdvance(); });
    m_actions.offer(
        A::Backlog, [this](const ActionInput&) { openBacklog(); },
        [this] {
            return !m_backlog->isOpen() && m_runner.isWaitingForPlayer() &&
                   !m_runner.isReadingToLine();
        });
    m_actions.offer(A::Copy, [this](const ActionInput&) { copyPage(); });
    m_actions.offer(
        A::Menu, [this](const ActionInput&) { openMenu(); },
        [this] { return !m_backlog->isOpen() && !m_menu.isOpen() && !m_runner.isReadingToLine(); });
    // Only where the window reads aloud (the game window, not the author's).
    m_actions.offer(
        A::ReadAloud, [this](const ActionInput&) { m_readAloudKey(); },
        [this] { return static_cast<bool>(m_readAloudKey); });
}

void ReaderControls::offerBacklogActions()
{
    const auto open = [this] { return m_backlog->isOpen(); };
    // The wheel scrolls by as much as it turned (and past the end closes);
    // a key or a call by a line.
    const auto scroll = [this](int rows) {
        return [this, rows](const ActionInput& input) {
            if (input.kind == ActionInput::Kind::Wheel)
                m_backlog->turnWheel(input.wheelAngle);
            else
                m_backlog->scrollLines(rows);
        };
    };
    m_backlogActions.offer(A::ScrollLineUp, scroll(-1), open);
    m_backlogActions.offer(A::ScrollLineDown, scroll(1), open);
    m_backlogActions.offer(
        A::ScrollPageUp, [this](const ActionInput&) { m_backlog->scrollPages(-1); }, open);
    m_backlogActions.offer(
        A::ScrollPageDown, [this](const ActionInput&) { m_backlog->scrollPages(1); }, open);
    m_backlogActions.offer(
        A::Close, [this](const ActionInput&) { m_backlog->dismiss(); }, open);
    m_backlogActions.offer(
        A::Copy, [this](const ActionInput&) { copyPage(); }, open);
    // Back to the page selected, and the selection among the pages marked.
    // What moves a page on while reading (a game controller's A) chooses it
    // here too.
    const auto selected = [this] { return m_backlog->isReturnable(m_backlog->selectedPage()); };
    const auto choose = [this](const ActionInput&) { m_backlog->chooseSelected(); };
    m_backlogActions.offer(A::PressFocused, choose, selected);
    m_backlogActions.offer(A::NextPage, choose, selected);
    m_backlogActions.offer(
        A::FocusNext, [this](const ActionInput&) { m_backlog->selectPage(1); }, open);
    m_backlogActions.offer(
        A::FocusPrevious, [this](const ActionInput&) { m_backlog->selectPage(-1); }, open);
}

void ReaderControls::setPagesToGoBackTo(std::function<bool(qint64)> can,
                                        std::function<void(qint64)> go)
{
    m_backlog->setReturnable(std::move(can));
    m_goBack = std::move(go);
}

void ReaderControls::setAutoKeyUsed(bool used)
{
    m_autoKeyUsed = used;
    readingChanged();
}

void ReaderControls::setReadAloudKey(std::function<void()> toggle, std::function<bool()> isOn)
{
    m_readAloudKey = std::move(toggle);
    m_actions.setState(A::ReadAloud, std::move(isOn));
}

bool ReaderControls::openMenu()
{
    if (m_backlog->isOpen() || m_menu.isOpen() || m_runner.isReadingToLine())
        return false;
    m_skip.stop();
    return m_menu.open();
}

bool ReaderControls::openBacklog()
{
    if (m_backlog->isOpen() || !m_runner.holdPage())
        return false;
    m_skip.stop();
    m_backlog->showPages();
    return true;
}

void ReaderControls::skipChanged(bool skip)
{
    m_runner.setSkipsUnread(m_skip.skipsUnread());
    m_runner.setPace(skip ? ReadingPace::Skip : ReadingPace::Normal);
    // Skipping that reading does not start (on a page being typed for the
    // first time) is over at once: the next press starts it anew.
    if (skip && m_runner.pace() != ReadingPace::Skip)
        m_skip.stoppedByReading();
}

void ReaderControls::backlogClosed()
{
    m_runner.releasePage();
}

void ReaderControls::readingChanged()
{
    m_indicator->setSkipping(m_runner.pace() == ReadingPace::Skip);
    m_indicator->setAutoAdvance(m_autoKeyUsed && m_runner.isAutoAdvance());
}

void ReaderControls::toggleAutoAdvance()
{
    m_autoKeyUsed = true;
    m_runner.setAutoAdvance(!m_runner.isAutoAdvance());
    readingChanged();
}

void ReaderControls::copyPage()
{
    const QString text = pageText(m_runner.messages().page());
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool ReaderControls::eventFilter(QObject* watched, QEvent* event)
{
    // The window's keyboard focus going elsewhere takes the release of a
    // held Ctrl with it.
    if (watched == &m_window && event->type() == QEvent::WindowDeactivate)
        m_skip.ctrlReleased();
    return false;
}

bool ReaderControls::takeInput(QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        return keyPressed(static_cast<const QKeyEvent&>(event));
    case QEvent::KeyRelease:
        // Releases end what a held key started, open backlog or not.
        m_actions.takeKey(static_cast<const QKeyEvent&>(event));
        return false;
    case QEvent::Wheel: {
        const QPoint angle = static_cast<const QWheelEvent&>(event).angleDelta();
        if (m_menu.isOpen()) {
            // Nothing under the menu turns.
            m_actions.forgetWheel();
            return true;
        }
        if (!m_backlog->isOpen())
            return m_actions.takeWheel(angle);
        m_actions.forgetWheel();
        return m_backlogActions.takeWheel(angle);
    }
    default:
        return false;
    }
}

bool ReaderControls::keyPressed(const QKeyEvent& key)
{
    // Any other key pressed while Ctrl is down makes Ctrl part of a shortcut.
    if (key.key() != Qt::Key_Control)
        m_skip.otherKeyPressed();
    if (m_menu.isOpen())
        return m_menu.actions().takeKey(key);
    return (m_backlog->isOpen() ? m_backlogActions : m_actions).takeKey(key);
}

} // namespace lumieno
