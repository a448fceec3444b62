/*
 * Reads a chapter from its beginning at once until a page at or after the wanted line is typed
 * out, then lets reading go on at the normal pace. start() and replay() both reset the game state
 * and end in readTo(), which sets the runner's handlers; follow() judges each page event, and
 * failed() puts a report in a box. m_page is the goal while m_arrived is false and the page on
 * screen afterwards, so replay() comes back to where the reader is.
 */
#include "at_line_window.h"

#include "platform/game_files.h"
#include "platform/host.h"
#include "platform/message_box.h"
#include "platform/timer.h"
#include "screens/game_window.h"
#include "screens/screen_context.h"
#include "script/page_event.h"
#include "script/scenario_pages.h"
#include "script/scenario_path.h"
#include "state/game_state.h"

namespace lumieno {

namespace {

Result<ScenarioPages> pagesOf(const ScreenContext& context, int chapter)
{
    return readScenarioPages(findGameFile(context.host.programFolder(),
                                          {QStringLiteral("dat"), scenarioFileName(chapter)})
                                 .path);
}

// The chapter decides first: dat/p02:5 comes after dat/p01:300, although its line is smaller.
bool isBefore(const AtTarget& a, const AtTarget& b)
{
    return a.chapter < b.chapter || (a.chapter == b.chapter && a.line < b.line);
}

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
      m_caption(m_window->windowTitle()), m_page(target)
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
    startChapterDirectly(m_context.state, m_context.store, m_page.chapter);
    m_window->load();
    readTo(m_page, pagesOf(m_context, m_page.chapter));
}

void AtLineWindow::replay()
{
    if (m_window->isUnloaded())
        return;
    closeErrorBox();
    AtTarget target = m_page;
    const Result<ScenarioPages> pages = pagesOf(m_context, target.chapter);
    if (pages) {
        if (const int before = pages->pageUpTo(target.line))
            target.line = before;
    }
    // The page on screen stays there until the new one is ready.
    if (m_window->isVisible())
        m_window->setUpdatesEnabled(false);
    startChapterDirectly(m_context.state, m_context.store, target.chapter);
    m_window->restart();
    readTo(target, pages);
}

void AtLineWindow::readTo(AtTarget target, const Result<ScenarioPages>& pages)
{
    // Set before OpenChapter(), as are the handlers and the pace, because follow() compares every
    // page event with these two.
    m_page = target;
    m_arrived = false;
    showTitle();
    ChapterRunner& runner = m_window->runner();
    runner.setPageHandler([this](const PageEvent& event) { follow(event); });
    runner.setFailureHandler([this](const QString& report) { failed(report); });
    runner.setPace(ReadingPace::AtOnce);
    // Without a page from the line on, reading goes on into the next chapter
    // (or to the end of the game), and the author sees it go.
    if (!pages || pages->pageFrom(target.line) == 0)
        reveal();
    // The window is loaded: the chapter opens now rather than after the
    // start timer.
    runner.tm_Start().setEnabled(false);
    runner.OpenChapter(static_cast<qint16>(target.chapter));
}

void AtLineWindow::follow(const PageEvent& event)
{
    const AtTarget here{m_context.state.CurrentChapter, event.line};
    if (m_arrived) {
        if (event.moment == PageEvent::Moment::Started) {
            m_page = here;
            showTitle();
        }
        return;
    }
    if (event.moment != PageEvent::Moment::TypedOut || isBefore(here, m_page))
        return;
    // The page is typed out (a waiting one with its next-marker): from here
    // on the story is read as usual.
    m_arrived = true;
    m_page = here;
    m_window->runner().setPace(ReadingPace::Normal);
    showTitle();
    reveal();
    if (m_onArrival)
        m_onArrival();
}

void AtLineWindow::failed(const QString& report)
{
    // The window may still be hidden, or have its updates turned off by replay(), so it is
    // revealed before the box opens. m_page is left alone, and the next replay() starts from the
    // same place.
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

void AtLineWindow::reveal()
{
    if (m_window->isUnloaded())
        return;
    m_window->setUpdatesEnabled(true);
    if (!m_window->isVisible())
        m_window->show();
}

void AtLineWindow::showTitle()
{
    m_window->setWindowTitle(QStringLiteral("%1 — %2").arg(m_caption, m_page.text()));
}

} // namespace lumieno
