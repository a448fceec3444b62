#pragma once

#include "message_page.h"

#include <deque>

namespace lumieno {

// The pages the message window has typed, oldest first, as far back as the
// last kCapacity of them: what the backlog shows.
class PageLog
{
public:
    static constexpr qsizetype kCapacity = 200;

    // Keeps the page; the oldest one goes once kCapacity are kept.
    void add(MessagePage page);
    void clear() { m_pages.clear(); }

    qsizetype size() const { return static_cast<qsizetype>(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    // 0 is the oldest page kept, size() - 1 the newest.
    const MessagePage& at(qsizetype index) const { return m_pages.at(static_cast<size_t>(index)); }

private:
    std::deque<MessagePage> m_pages;
};

} // namespace lumieno
