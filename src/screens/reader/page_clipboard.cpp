/*
 * Copies page text while a switch is on; the switch is read from the store once, at construction,
 * and kept in m_on from then on.
 */
#include "page_clipboard.h"

#include "present/message_page.h"
#include "state/speech_settings.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lumieno {

PageClipboard::PageClipboard(SettingsStore& store) : m_store(store), m_on(readCopyPages(store)) {}

void PageClipboard::setOn(bool on)
{
    // Setting the same value again writes nothing to the store.
    if (on == m_on)
        return;
    m_on = on;
    writeCopyPages(m_store, on);
}

void PageClipboard::pageStarted(const MessagePage& page)
{
    if (!m_on)
        return;
    const QString text = pageText(page);
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

} // namespace lumieno
