/*
 * Keeps page snapshots in reading order and one bit for each chapter ended, dropping the oldest at
 * the front and cutting off the newest at the back.
 */
#include "page_history.h"

#include <algorithm>

namespace lumieno {

namespace {

bool isChapter(qint16 chapter)
{
    return chapter >= kChapterRange.low && chapter <= kChapterRange.high;
}

} // namespace

void PageHistory::add(PageSnapshot page)
{
    if (size() >= kCapacity)
        m_pages.pop_front();
    m_pages.push_back(std::move(page));
}

qsizetype PageHistory::pageBefore(bool pageWaits) const
{
    // With three pages kept, this gives index 1 while the newest waits and 2 while none does. A
    // lone waiting page gives -1.
    return size() - (pageWaits ? 2 : 1);
}

qsizetype PageHistory::indexOfLogSerial(qint64 serial) const
{
    // Serials grow with the pages: the page is found by halving.
    const auto found =
        std::lower_bound(m_pages.begin(), m_pages.end(), serial,
                         [](const PageSnapshot& page, qint64 s) { return page.logSerial < s; });
    return found != m_pages.end() && found->logSerial == serial ? found - m_pages.begin() : -1;
}

PageSnapshot PageHistory::takeFrom(qsizetype index)
{
    PageSnapshot page = std::move(m_pages.at(static_cast<size_t>(index)));
    m_pages.erase(m_pages.begin() + index, m_pages.end());
    return page;
}

void PageHistory::forgetChapter(qint16 chapter)
{
    if (m_pages.empty())
        return;
    // Left out of the range, so it is kept even if it belongs to the chapter.
    const auto newest = std::prev(m_pages.end());
    m_pages.erase(
        std::remove_if(m_pages.begin(), newest,
                       [chapter](const PageSnapshot& page) { return page.chapter() == chapter; }),
        newest);
}

void PageHistory::chapterEnded(qint16 chapter)
{
    // A negative chapter would become a huge index in the cast, and set throws past the last bit.
    if (isChapter(chapter))
        m_ended.set(static_cast<size_t>(chapter));
}

bool PageHistory::hasEnded(qint16 chapter) const
{
    return isChapter(chapter) && m_ended.test(static_cast<size_t>(chapter));
}

} // namespace lumieno
