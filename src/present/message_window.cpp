#include "message_window.h"

#include "message_page.h"
#include "platform/fonts.h"
#include "platform/host.h"
#include "scene_geometry.h"
#include "state/game_state.h"
#include "text_box_geometry.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace lumieno {

namespace {

constexpr int kBalloonOffset = 10;
constexpr int kFastest = 3;

// The pause after a character at the given speed. A speed outside 0 to 3 can
// only come from a hand-edited store: below 0 types like 0, above 3 like 3.
int typingSpeed(qint16 stored)
{
    return std::clamp<int>(stored, 0, kFastest);
}

} // namespace

MessageWindow::MessageWindow(Host& host, GameState& state, qreal devicePixelRatio)
    : m_host(host), m_state(state), m_textBox(kTextBoxSize, Qt::white, devicePixelRatio)
{
}

void MessageWindow::changed()
{
    if (m_onChange)
        m_onChange();
}

void MessageWindow::setBalloonVisible(bool visible)
{
    m_balloonVisible = visible;
    changed();
}

void MessageWindow::clear()
{
    m_name.clear();
    changed();
    m_textBox.clear();
    m_textBox.refresh();
}

void MessageWindow::drawCharacter(const QString& character, int x, int top)
{
    QPainter painter(&m_textBox.image());
    painter.setClipRect(QRect(0, 0, kTextRight, kTextBottom));
    painter.setFont(fixedGothic(pointsToPixels(12)));
    painter.setPen(QColor(kTextColour));
    // The glyph's cell starts at (x, top); a cell reaching past the right or
    // bottom edge is cut there, and nothing ever wraps.
    painter.drawText(QRect(x, top, 2 * kCellWidth, kLinePitch),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     character);
}

void MessageWindow::ShowMessage(const QString& text)
{
    const MessagePage page = MessagePage::parse(text, m_state.CharaName);
    m_balloonLeft = (page.column - 1) * kColumnWidth + kBalloonOffset;
    m_balloonVisible = true;
    m_name = page.speaker;
    changed();
    m_host.processPendingEvents();
    if (stopRequested())
        return;

    // Characters that fall outside the text rectangle leave no mark, and
    // nothing is seen being typed there: they take no pause, so that a line
    // too long for the box, or lines below its bottom, never hold the page.
    const qsizetype lines = std::min<qsizetype>(page.lines.size(), kWholeLines + 1);
    for (qsizetype line = 0; line < lines; ++line) {
        const QString& characters = page.lines[line];
        const int top = static_cast<int>(line) * kLinePitch;
        qsizetype column = 0;
        for (qsizetype i = 0; i < characters.size();) {
            if (cellVisibility(column, line) == CellVisibility::Hidden)
                break;
            // A character outside the basic plane is one glyph of two units.
            const qsizetype units = (characters[i].isHighSurrogate() && i + 1 < characters.size() &&
                                     characters[i + 1].isLowSurrogate())
                                        ? 2
                                        : 1;
            drawCharacter(characters.mid(i, units), static_cast<int>(column) * kCellWidth, top);
            i += units;
            ++column;
            m_textBox.refresh();
            const int speed = typingSpeed(m_state.MessageSpeed);
            if (speed < kFastest) {
                m_host.sleep((speed + 1) * 50);
                if (stopRequested())
                    return;
                m_host.processPendingEvents();
                if (stopRequested())
                    return;
            }
        }
        if (typingSpeed(m_state.MessageSpeed) == kFastest) {
            m_host.processPendingEvents();
            if (stopRequested())
                return;
        }
    }
}

} // namespace lumieno
