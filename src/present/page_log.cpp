#include "page_log.h"

#include <algorithm>

namespace lumieno {

void PageLog::add(MessagePage page)
{
    if (size() >= kCapacity)
        m_pages.pop_front();
    m_pages.push_back(std::move(page));
    ++m_added;
}

void PageLog::dropAfter(qint64 serial)
{
    while (!m_pages.empty() && newestSerial() > serial) {
        m_pages.pop_back();
        --m_added;
    }
    // Pages no longer kept are gone for good: the next one follows the
    // serial.
    m_added = std::max<qint64>(std::min(m_added, serial + 1), 0);
}

} // namespace lumieno
