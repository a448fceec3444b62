#include "message_window.h"

#include "message_page.h"
#include "platform/display/fonts.h"
#include "scene_geometry.h"
#include "state/game_state.h"
#include "text_box_geometry.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace lumieno {

namespace {

constexpr int kBalloonOffset = 10;
constexpr int kFastest = kSpeedRange.high;

// Where the balloon marker stands over the column of the page's speaker.
int balloonLeftOf(int column)
{
    return (column - 1) * kColumnWidth + kBalloonOffset;
}

// The pause after a character at the given speed. A speed outside 0 to 3 can
// only come from a hand-edited store: below 0 types like 0, above 3 like 3.
int typingSpeed(qint16 stored)
{
    return kSpeedRange.clamped(stored);
}

} // namespace

MessageWindow::MessageWindow(Host& host, GameState& state, qreal devicePixelRatio)
    : m_state(state), m_textBox(kTextBoxSize, Qt::white, devicePixelRatio), m_clock(host)
{
}

void MessageWindow::changed()
{
    if (m_onChange)
        m_onChange();
}

void MessageWindow::pageChanged()
{
    if (m_onPage)
        m_onPage();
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
    m_cells.clear();
    m_textBox.refresh();
    m_shown = MessagePage();
    m_typedOut = false;
    m_cleared = true;
    m_typed.clear();
    m_typedPastKept = false;
    pageChanged();
}

void MessageWindow::passPage(const QString& text, bool waits)
{
    if (!waits) {
        beginPage(text);
        while (typeNext()) {
        }
        m_typedOut = true;
        return;
    }
    const MessagePage page = MessagePage::parse(text, m_state.CharaName);
    m_log.add(page);
    if (!m_cleared)
        clear();
    // The marker stays over the page's speaker, hidden.
    const int left = balloonLeftOf(page.column);
    if (m_balloonVisible || m_balloonLeft != left) {
        m_balloonLeft = left;
        m_balloonVisible = false;
        changed();
    }
}

QFont MessageWindow::textFont()
{
    return fixedGothic(pointsToPixels(12));
}

QRect MessageWindow::drawCell(QPainter& painter, const QString& character, QPoint cell)
{
    QRect inked;
    painter.drawText(QRect(cell, QSize(2 * kCellWidth, kLinePitch)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     character, &inked);
    return inked;
}

QRect MessageWindow::paintGlyph(const QString& character, QPoint cell)
{
    const QRect textArea(0, 0, kTextRight, kTextBottom);
    QPainter painter(&m_textBox.image());
    painter.setClipRect(textArea);
    painter.setFont(textFont());
    painter.setPen(QColor(kTextColour));
    // The glyph's cell starts at (x, top); a cell reaching past the right or
    // bottom edge is cut there, and nothing ever wraps.
    const QRect cellArea(cell, QSize(kCellWidth, kLinePitch));
    const QRect inked = drawCell(painter, character, cell);
    return (cellArea | inked) & textArea;
}

void MessageWindow::drawCharacter(const QString& character, int x, int top)
{
    QStringList& glyphs = m_cells[{top, x}];
    if (glyphs.isEmpty() || glyphs.last() != character)
        glyphs.append(character);
    if (glyphs.size() > kGlyphsKept)
        glyphs.removeFirst();
    m_textBox.refresh(paintGlyph(character, QPoint(x, top)));
}

void MessageWindow::setPixelRatio(qreal ratio)
{
    if (qFuzzyCompare(ratio, m_textBox.image().devicePixelRatio()))
        return;
    m_textBox.setDevicePixelRatio(ratio);
    for (const auto& [cell, glyphs] : m_cells) {
        for (const QString& glyph : glyphs)
            paintGlyph(glyph, QPoint(cell.second, cell.first));
    }
    m_textBox.refresh();
}

void MessageWindow::beginPage(const QString& text)
{
    m_shown = MessagePage::parse(text, m_state.CharaName);
    m_typedOut = false;
    m_cleared = false;
    m_log.add(m_shown);
    if (m_typed.size() < kPagesKept)
        m_typed.push_back(m_shown);
    else
        m_typedPastKept = true;
    m_balloonLeft = balloonLeftOf(m_shown.column);
    m_balloonVisible = true;
    m_name = m_shown.speaker;
    changed();
    startTyping(m_shown);
}

void MessageWindow::startTyping(const MessagePage& page)
{
    m_page = page;
    // Characters that fall outside the text rectangle leave no mark, and
    // nothing is seen being typed there: lines below the box are not typed
    // at all, and a line ends at the box's right edge.
    m_page.lines = m_page.lines.mid(0, kWholeLines + 1);
    m_line = 0;
    m_unit = 0;
    m_cell = 0;
}

std::optional<MessageWindow::Content> MessageWindow::content() const
{
    if (m_typedPastKept || m_clock.isRunning())
        return std::nullopt;
    return Content{m_typed, m_typedOut, m_name, m_balloonLeft, m_balloonVisible};
}

void MessageWindow::show(const Content& content)
{
    m_clock.stop();
    m_textBox.clear();
    m_cells.clear();
    // Each page drawn whole as typing drew it, in the order they were typed.
    for (const MessagePage& page : content.typed) {
        startTyping(page);
        while (typeNext()) {
        }
    }
    m_textBox.refresh();
    m_typed = content.typed;
    m_typedPastKept = false;
    m_shown = m_typed.empty() ? MessagePage() : m_typed.back();
    m_typedOut = content.typedOut;
    m_cleared = m_typed.empty();
    m_name = content.name;
    m_balloonLeft = content.balloonLeft;
    m_balloonVisible = content.balloonVisible;
    changed();
    pageChanged();
}

void MessageWindow::ShowMessage(const QString& text, std::function<void()> typedOut)
{
    beginPage(text);
    // The first character comes on the next turn of the event loop, once
    // the name and the marker are on screen.
    m_clock.start([this] { return typeNext(); }, [this] { return pause(); },
                  [this, typedOut = std::move(typedOut)] {
                      m_typedOut = true;
                      pageChanged();
                      if (typedOut)
                          typedOut();
                  });
    pageChanged();
}

void MessageWindow::stopTyping()
{
    m_clock.stop();
}

int MessageWindow::pause() const
{
    const int speed = typingSpeed(m_state.MessageSpeed);
    return speed < kFastest ? (speed + 1) * 50 : 0;
}

bool MessageWindow::typeNext()
{
    const bool wholeLine = typingSpeed(m_state.MessageSpeed) == kFastest;
    while (m_line < m_page.lines.size()) {
        const QString& characters = m_page.lines[m_line];
        const int top = static_cast<int>(m_line) * kLinePitch;
        bool drew = false;
        while (m_unit < characters.size() &&
               cellVisibility(m_cell, m_line) != CellVisibility::Hidden) {
            // A character outside the basic plane is one glyph of two units.
            const qsizetype units = characterUnits(characters, m_unit);
            drawCharacter(characters.mid(m_unit, units), static_cast<int>(m_cell) * kCellWidth,
                          top);
            m_unit += units;
            ++m_cell;
            drew = true;
            if (!wholeLine)
                return true;
        }
        // The line is done (or the rest of it falls outside the box).
        ++m_line;
        m_unit = 0;
        m_cell = 0;
        // At the fastest speed every line, even an empty one, takes its turn.
        if (wholeLine || drew)
            return true;
    }
    return false;
}

} // namespace lumieno
