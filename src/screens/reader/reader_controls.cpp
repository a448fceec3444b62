#include "reader_controls.h"

#include "platform/host/window.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/reading_indicator.h"
#include "script/chapter_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

namespace lumieno {

namespace {

constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr int kNotch = 120;

} // namespace

ReaderControls::ReaderControls(Window& window, QWidget& content, ChapterRunner& runner)
    : QObject(&window), m_window(window), m_runner(runner),
      m_skip(window.host(), [this](bool skip) { skipChanged(skip); }),
      m_backlog(new BacklogView(runner.messages().pageLog(), &content)),
      m_indicator(new ReadingIndicator(&content))
{
    // Reading that goes back to normal by itself (a dialog, the ending panel,
    // an error) ends skipping until a new press.
    m_pace = m_runner.listenToPace([this](ReadingPace pace) {
        if (pace == ReadingPace::Normal)
            m_skip.stoppedByReading();
        m_indicator->setSkipping(pace == ReadingPace::Skip);
    });
    readingChanged();
    connect(m_backlog, &BacklogView::dismissed, this, [this] { backlogClosed(); });
    connect(&window, &Window::unloadedSignal, this, [this] {
        m_skip.stop();
        m_backlog->dismiss();
    });
    // Installed after the window's own key preview, so seen before it.
    qApp->installEventFilter(this);
}

ReaderControls::~ReaderControls()
{
    qApp->removeEventFilter(this);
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
    if (watched == &m_window && event->type() == QEvent::WindowDeactivate) {
        m_skip.ctrlReleased();
        return false;
    }
    // Keys and the wheel reach the native window once, before any widget.
    if (!m_window.windowHandle() || watched != static_cast<QObject*>(m_window.windowHandle()))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(static_cast<const QKeyEvent&>(*event));
    case QEvent::KeyRelease:
        keyReleased(static_cast<const QKeyEvent&>(*event));
        return false;
    case QEvent::Wheel:
        return wheelTurned(static_cast<const QWheelEvent*>(event)->angleDelta());
    default:
        return false;
    }
}

bool ReaderControls::wheelTurned(QPoint angleDelta)
{
    if (m_backlog->isOpen()) {
        m_wheelDown = 0;
        m_backlog->turnWheel(angleDelta);
        return true;
    }
    if (angleDelta.y() > 0) {
        m_wheelDown = 0;
        return openBacklog();
    }
    // Turned down, a notch moves a waiting page on as Enter does; a wheel
    // that turns in finer steps (a touchpad) moves it on once a notch adds
    // up. Turned while no page waits, it does nothing and adds up nothing.
    if (angleDelta.y() == 0 || !m_runner.isWaitingForPlayer()) {
        m_wheelDown = 0;
        return false;
    }
    m_wheelDown -= angleDelta.y();
    if (m_wheelDown < kNotch)
        return true;
    m_wheelDown = 0;
    m_runner.nextMarkerClicked();
    return true;
}

bool ReaderControls::keyPressed(const QKeyEvent& key)
{
    // Reading to a line keeps its own pace: Ctrl and Tab leave skipping as
    // it was, so that it starts at the next press once the page is there.
    const bool readingToLine = m_runner.isReadingToLine();
    if (key.key() == Qt::Key_Control) {
        if (!key.isAutoRepeat() && !m_backlog->isOpen() && !readingToLine)
            m_skip.ctrlPressed();
        return false;
    }
    m_skip.otherKeyPressed();
    if (key.matches(QKeySequence::Copy)) {
        copyPage();
        return true;
    }
    if (m_backlog->isOpen())
        return m_backlog->pressKey(key.key());
    const bool plain = (key.modifiers() & kChordModifiers) == 0;
    const bool enterOrSpace =
        key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
    if (enterOrSpace && plain && m_runner.messages().isTyping()) {
        // The rest of the page at once, as a click on the text; a key held
        // down since before does not, so that holding Enter still reads as
        // it did, a page at a time.
        if (!key.isAutoRepeat())
            m_runner.messagePanelClicked();
        return true;
    }
    if (key.key() == Qt::Key_A && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!key.isAutoRepeat())
            toggleAutoAdvance();
        return true;
    }
    if (key.key() == Qt::Key_Tab && plain) {
        if (!key.isAutoRepeat() && !readingToLine)
            m_skip.tabPressed();
        return true;
    }
    if (key.key() == Qt::Key_Backtab && plain) {
        if (!key.isAutoRepeat())
            m_skip.backtabPressed();
        return true;
    }
    if (key.key() == Qt::Key_PageUp && plain)
        return openBacklog();
    return false;
}

void ReaderControls::keyReleased(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Control && !key.isAutoRepeat())
        m_skip.ctrlReleased();
}

} // namespace lumieno
