/*
 * Appends pages to a queue, dropping the oldest first at capacity.
 */
#include "page_log.h"

namespace lumieno {

void PageLog::add(MessagePage page)
{
    if (size() >= kCapacity)
        m_pages.pop_front();
    m_pages.push_back(std::move(page));
}

} // namespace lumieno
