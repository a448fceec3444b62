/*
 * Chooses one label text from three pieces of state: a notice, the skipping flag and the automatic
 * advance flag. The setters and the timer change that state and then call showState, which works
 * out text and visibility afresh. A notice outranks both flags until the timer clears it.
 */
#include "reading_indicator.h"

#include "platform/display/fonts.h"
#include "platform/host/host.h"
#include "platform/host/timer.h"
#include "screen_assets.h"

#include <QStringList>

namespace lumieno {

ReadingIndicator::ReadingIndicator(QWidget* content, Host& host)
    : QLabel(content), m_noticeTimer(host.createTimer())
{
    m_noticeTimer->setInterval(kNoticeMs);
    m_noticeTimer->setHandler([this] {
        // Stopped first, so it fires once for each notice; with the notice cleared, showState
        // falls back to the flags as they stand now.
        m_noticeTimer->setEnabled(false);
        m_notice.clear();
        showState();
    });
    setGeometry(kGeometry);
    setFont(proportionalGothic(pointsToPixels(9.75), true));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    // The next-marker's blue, on the panel's white.
    setTextColour(*this, QColor(33, 94, 218));
    setAccessibleDescription(QStringLiteral("読み進め方"));
    hide();
}

ReadingIndicator::~ReadingIndicator() = default;

void ReadingIndicator::showNotice(const QString& text)
{
    // An empty text counts as no notice, so the flags' tag shows at once.
    m_notice = text;
    // Its whole time from now.
    m_noticeTimer->setEnabled(false);
    m_noticeTimer->setEnabled(true);
    showState();
}

void ReadingIndicator::setSkipping(bool on)
{
    if (on == m_skipping)
        return;
    m_skipping = on;
    showState();
}

void ReadingIndicator::setAutoAdvance(bool on)
{
    if (on == m_autoAdvance)
        return;
    m_autoAdvance = on;
    showState();
}

void ReadingIndicator::showState()
{
    if (!m_notice.isEmpty()) {
        setText(m_notice);
        show();
        return;
    }
    QStringList shown;
    if (m_skipping)
        shown << QStringLiteral("スキップ");
    if (m_autoAdvance)
        shown << QStringLiteral("オート");
    // A new text tells assistive technology of the change.
    setText(shown.join(QStringLiteral("・")));
    setVisible(!shown.isEmpty());
}

} // namespace lumieno
