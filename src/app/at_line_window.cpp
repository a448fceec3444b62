#include "at_line_window.h"

#include "platform/host/host.h"
#include "platform/host/message_box.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "script/page_event.h"
#include "state/game_state.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace lumieno {

namespace {

// A picture of the window as it was, laid over the whole of it, that keeps
// its place when the window changes size. It takes the clicks meant for what
// lies under it.
class WindowPicture : public QWidget
{
public:
    WindowPicture(QWidget& window, QPixmap picture)
        : QWidget(&window), m_picture(std::move(picture))
    {
        setGeometry(window.rect());
        window.installEventFilter(this);
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(rect(), m_picture); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    QPixmap m_picture;
};

} // namespace

void startChapterDirectly(GameState& state, SettingsStore& store, int chapter)
{
    // The fresh state drops what earlier reading left behind, so the settings have to be loaded
    // after it.
    state = GameState{};
    state.TransparentColor = kColourKey;
    LoadSettings(state, store);
    state.CurrentChapter = static_cast<qint16>(chapter);
    state.ReplayMode = 0;
}

AtLineWindow::AtLineWindow(ScreenContext& context, AtTarget target)
    : m_context(context), m_window(std::make_unique<GameWindow>(context)),
      m_caption(m_window->windowTitle()), m_target(target), m_page(target)
{
}

AtLineWindow::~AtLineWindow() = default;

MessageBox* AtLineWindow::errorBox() const
{
    // A box that was closed stays owned here until closeErrorBox(), so an unloaded one counts as
    // none.
    return m_errorBox && !m_errorBox->isUnloaded() ? m_errorBox.get() : nullptr;
}

void AtLineWindow::start()
{
    startChapterDirectly(m_context.state, m_context.store, m_target.chapter);
    m_window->load();
    readToTarget();
}

void AtLineWindow::replay()
{
    if (m_window->isUnloaded())
        return;
    closeErrorBox();
    // A replay still reading has the picture of the page before it up.
    if (m_window->isVisible() && !m_cover)
        cover();
    startChapterDirectly(m_context.state, m_context.store, m_target.chapter);
    // The reading under way, if any, ends with the runner it was on.
    m_window->restart();
    readToTarget();
}

void AtLineWindow::readToTarget()
{
    m_page = m_target;
    m_arrived = false;
    m_pageWaits = false;
    showTitle();
    ChapterRunner& runner = m_window->runner();
    m_pages = runner.listenToPages([this](const PageEvent& event) { follow(event); });
    runner.setReadingProgressHandler([this](int percent) { showProgress(percent); });
    runner.readToLine(m_target.line, [this](const ChapterRunner::LineReached& reached) {
        this->reached(reached);
    });
}

void AtLineWindow::reached(const ChapterRunner::LineReached& reached)
{
    if (!reached.arrived) {
        failed(reached.report);
        return;
    }
    // The page is typed out (a waiting one with its next-marker): from here
    // on the story is read as usual.
    m_arrived = true;
    m_page = {m_target.chapter, reached.line};
    uncover();
    showTitle();
    reveal();
    if (m_onArrival)
        m_onArrival();
}

void AtLineWindow::follow(const PageEvent& event)
{
    if (!m_arrived)
        return;
    if (event.moment == PageEvent::Moment::TypedOut) {
        m_pageWaits = event.waits;
        return;
    }
    // The title follows the story; the target follows the reader, who moves
    // on from a page that waits (a passing page moves on by itself).
    m_page = {m_context.state.CurrentChapter, event.line};
    if (m_pageWaits)
        m_target = m_page;
    m_pageWaits = false;
    showTitle();
}

void AtLineWindow::showProgress(int percent)
{
    // The window comes up saying that it is reading.
    showTitle(QStringLiteral("（読み込み中 %1%）").arg(percent));
    reveal();
}

void AtLineWindow::failed(const QString& report)
{
    uncover();
    showTitle();
    reveal();
    closeErrorBox();
    m_errorBox = std::make_unique<MessageBox>(
        m_context.host,
        report + QStringLiteral("\n\nファイルを直して保存すると、このページをもう一度読みます。"),
        m_caption);
    m_errorBox->adjustSize();
    m_errorBox->centreOnScreen();
    m_context.host.openModal(*m_errorBox, [] {});
}

void AtLineWindow::closeErrorBox()
{
    if (m_errorBox)
        m_errorBox->unload();
    m_errorBox.reset();
}

void AtLineWindow::cover()
{
    m_cover = std::make_unique<WindowPicture>(*m_window, m_window->grab());
}

void AtLineWindow::uncover()
{
    m_cover.reset();
}

void AtLineWindow::reveal()
{
    if (!m_window->isUnloaded() && !m_window->isVisible())
        m_window->show();
}

void AtLineWindow::showTitle(const QString& suffix)
{
    m_window->setWindowTitle(QStringLiteral("%1 — %2%3").arg(m_caption, m_page.text(), suffix));
}

} // namespace lumieno
