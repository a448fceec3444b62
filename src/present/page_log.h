#pragma once

#include "message_page.h"

#include <deque>

namespace lumieno {

// The pages the message window has typed, oldest first, as far back as the
// last kCapacity of them: what the backlog shows. Each page has a serial, its
// number in the order pages were added (from 0), which stays while it is
// kept: what a page read is known by beside the log.
class PageLog
{
public:
    static constexpr qsizetype kCapacity = 200;

    // Keeps the page; the oldest one goes once kCapacity are kept.
    void add(MessagePage page);
    void clear()
    {
        m_pages.clear();
        m_added = 0;
    }
    // Forgets the pages added after the one of the serial (going back to
    // it): the next page added takes the serial after it.
    void dropAfter(qint64 serial);

    qsizetype size() const { return static_cast<qsizetype>(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    // 0 is the oldest page kept, size() - 1 the newest.
    const MessagePage& at(qsizetype index) const { return m_pages.at(static_cast<size_t>(index)); }
    // The serial of the page kept at the index, and of the newest (-1: none
    // was ever added).
    qint64 serialAt(qsizetype index) const { return m_added - size() + index; }
    qint64 newestSerial() const { return m_added - 1; }

private:
    std::deque<MessagePage> m_pages;
    qint64 m_added = 0; // pages added, less those dropped after a serial
};

} // namespace lumieno
