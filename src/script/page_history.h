#pragma once

#include "page_snapshot.h"

#include <bitset>
#include <deque>

namespace lumieno {

// The pages read in one game window that it can go back to, oldest first, as
// far back as the last kCapacity of them, across the chapters it read; and
// the chapters whose end it read past into the next. It outlives the runners
// the window starts afresh on, so that reading on after going back reads as
// it did the first time.
class PageHistory
{
public:
    // Going back reaches at least as far as the backlog shows (PageLog).
    static constexpr qsizetype kCapacity = 1000;

    // The page that waits now; the oldest goes once kCapacity are kept.
    void add(PageSnapshot page);
    qsizetype size() const { return static_cast<qsizetype>(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    const PageSnapshot& at(qsizetype index) const { return m_pages.at(static_cast<size_t>(index)); }
    // The page going back one page brings: the one before the page that
    // waits on screen (the newest), or, while none waits, the newest; -1
    // when there is none.
    qsizetype pageBefore(bool pageWaits) const;
    // The page of a serial of the message window's log, or -1.
    qsizetype indexOfLogSerial(qint64 serial) const;
    // Going back to the page: it and every page after it are let go, as
    // reading brings them again from there.
    PageSnapshot takeFrom(qsizetype index);
    // The pages of a chapter before the newest, whose file has changed
    // since they were read.
    void forgetChapter(qint16 chapter);

    // Reading passed the end of the chapter into the next one.
    void chapterEnded(qint16 chapter);
    bool hasEnded(qint16 chapter) const;

private:
    std::deque<PageSnapshot> m_pages;
    std::bitset<16> m_ended;
};

} // namespace lumieno
