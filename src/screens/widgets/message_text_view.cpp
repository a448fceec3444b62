/*
 * Turns the message window's page handler into accessibility events: pageChanged compares what can
 * be read now with what it told last, and sends events only where the two differ.
 */
#include "message_text_view.h"

#include "platform/host/callback_guard.h"
#include "present/message_window.h"

#include <QAccessible>

namespace lumieno {

MessageTextView::MessageTextView(MessageWindow& messages, QWidget* parent)
    : SurfaceView(messages.textBox(), parent), m_messages(messages)
{
    // The message window may tell of a page while the view is going.
    messages.setPageHandler(guarded(this, [this] { pageChanged(); }));
}

void MessageTextView::pageChanged()
{
    const QString readable = m_messages.isTypedOut() ? pageText(m_messages.page()) : QString();
    if (readable == m_readable)
        return;
    const QString before = m_readable;
    // Stored before the events go out, so readableText already gives the new text to whoever asks
    // back.
    m_readable = readable;
    QAccessibleTextUpdateEvent textChanged(this, 0, before, readable);
    QAccessible::updateAccessibility(&textChanged);
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

} // namespace lumieno
