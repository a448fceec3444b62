/*
 * Connects the runner's page and pace events to reading aloud and the clipboard. A page event
 * takes one of two paths: a page typed out can only lead to memory being returned, while any other
 * moment passes the runner's current page to both followers. Pace changes and the window's
 * unloading concern the voice alone.
 */
#include "page_feed.h"

#include "platform/host/callback_guard.h"
#include "platform/host/message_box.h"
#include "platform/host/spare_memory.h"
#include "platform/host/window.h"
#include "script/chapter_runner.h"

namespace lumieno {

PageFeed::PageFeed(Window& window, ChapterRunner& runner, SettingsStore& store)
    : m_runner(runner),
      m_readAloud({window.host(), store,
                   [&runner](std::function<void()> gone) { runner.holdCountdown(std::move(gone)); },
                   [&runner] { runner.releaseCountdown(); },
                   [&window](const QString& notice) {
                       openMessageBox(window.host(), notice, QStringLiteral("ルミエノ"));
                   }}),
      m_clipboard(store)
{
    m_pages = runner.listenToPages([this](const PageEvent& event) { pageStarted(event); });
    m_pace = runner.listenToPace([this](ReadingPace pace) { m_readAloud.paceChanged(pace); });
    connect(&window, &Window::unloadedSignal, this, [this] { m_readAloud.windowClosed(); });
}

PageFeed::~PageFeed() = default;

void PageFeed::toggleReadAloud()
{
    // While the story skips or is stopped an empty page is given, so turning on still takes effect
    // but nothing is said.
    const bool reading = m_runner.pace() == ReadingPace::Normal && !m_runner.isStopped();
    m_readAloud.toggle(reading ? m_runner.messages().page() : MessagePage{});
}

void PageFeed::pageStarted(const PageEvent& event)
{
    if (event.moment == PageEvent::Moment::TypedOut) {
        // Compared by file, so later pages of the same chapter do not repeat the work.
        if (event.file != m_chapterTyped) {
            m_chapterTyped = event.file;
            returnSpareMemory();
        }
        return;
    }
    const MessagePage& page = m_runner.messages().page();
    m_clipboard.pageStarted(page);
    m_readAloud.pageStarted(page, m_runner.pace());
}

} // namespace lumieno
