#include "reading_indicator.h"

#include "platform/display/fonts.h"
#include "screen_assets.h"

#include <QStringList>

namespace lumieno {

ReadingIndicator::ReadingIndicator(QWidget* content) : QLabel(content)
{
    setGeometry(kGeometry);
    setFont(proportionalGothic(pointsToPixels(9.75), true));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    // The next-marker's blue, on the panel's white.
    setTextColour(*this, QColor(33, 94, 218));
    setAccessibleDescription(QStringLiteral("読み進め方"));
    hide();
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
