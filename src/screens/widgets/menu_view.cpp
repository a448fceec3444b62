/*
 * Lays a menu over its parent widget: a dimmed backdrop, a centred panel, and rows of a heading, a
 * value and up to five buttons. showRows() remembers the focus, builds the buttons and opens the
 * menu; updateRows() refreshes them in place or rebuilds them when the counts differ; dismiss()
 * hides the menu and gives the focus back. Buttons are numbered straight through the rows, and
 * that number is what chosen() carries and what indexes both m_buttons and m_places. Headings and
 * values are not widgets but texts listed by drawnTexts() and painted. Clicks and wheel turns that
 * reach the menu stop there.
 */
#include "menu_view.h"

#include "menu_button.h"
#include "platform/display/fonts.h"
#include "screen_assets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace lumieno {

namespace {

// The panel over the game window's 605 x 521 pixels, and its rows: a
// heading column, then up to five entries side by side.
constexpr int kPanelWidth = 576;
constexpr int kPadding = 14;
constexpr int kTitleHeight = 30;
constexpr int kRuleGap = 8;
constexpr int kRowHeight = 28;
constexpr int kRowGap = 6;
constexpr int kHeadingWidth = 104;
constexpr int kHeadingValueGap = 8;
constexpr int kEntryWidth = 84;
constexpr int kEntryGap = 6;
constexpr int kColumns = 5;
// The columns must fill the panel exactly: 28 + 104 + 5 * 84 + 4 * 6 = 576. A change to one width
// has to be made up in another.
static_assert(kPadding * 2 + kHeadingWidth + kColumns * kEntryWidth + (kColumns - 1) * kEntryGap ==
              kPanelWidth);
constexpr qreal kPanelRadius = 6;

const QColor kBackdrop(0, 0, 0, 110);
// The settings dialog's background, from its top to its foot, and its edge.
const QColor kPanelTop(255, 250, 238);
const QColor kPanelFoot(243, 226, 190);
const QColor kPanelEdge(176, 136, 80);
const QColor kRuleColour(214, 190, 140);
const QColor kValueColour(64, 48, 32);
const QColor kHintColour(112, 112, 112);
const QString kTitle = QStringLiteral("メニュー");
const QString kHint = QStringLiteral("Esc・右クリックで閉じる");

} // namespace

MenuView::MenuView(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(kTitle);
    setAccessibleDescription(QStringLiteral("読書の途中でできること"));
    // Hidden explicitly, so that showing the parent doesn't bring the menu up with it.
    hide();
}

// Needs m_panel set. Row 0 starts 14 + 30 + 8 = 52 below the panel's top, and each further row 34
// lower. Buttons and painted headings both use this, which keeps them in line.
int MenuView::rowTop(int row) const
{
    return m_panel.top() + kPadding + kTitleHeight + kRuleGap + row * (kRowHeight + kRowGap);
}

void MenuView::build(const std::vector<Row>& rows)
{
    // An entry may be in its own click: it goes from the event loop.
    for (MenuButton* button : m_buttons) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_places.clear();
    m_rows = rows;
    m_place = -1;
    // The menu covers its parent, and this has to come before the panel is centred by width() and
    // height().
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    const int rowCount = static_cast<int>(rows.size());
    // The last row has no gap after it: three rows make 28 + 30 + 8 + 3 * 34 - 6 = 162, and no
    // rows 66.
    const int height = kPadding * 2 + kTitleHeight + kRuleGap + rowCount * (kRowHeight + kRowGap) -
                       (rowCount > 0 ? kRowGap : 0);
    m_panel =
        QRect((width() - kPanelWidth) / 2, (this->height() - height) / 2, kPanelWidth, height);
    const int firstColumn = m_panel.left() + kPadding + kHeadingWidth;
    for (int row = 0; row < rowCount; ++row) {
        const Row& shown = rows[static_cast<std::size_t>(row)];
        const int count = static_cast<int>(shown.entries.size());
        // Trailing entries are pushed to the right edge: two of them skip 3 columns and take
        // columns 3 and 4.
        const int skip = shown.trailing ? std::max(0, kColumns - count) : 0;
        for (int entry = 0; entry < count; ++entry) {
            const Entry& what = shown.entries[static_cast<std::size_t>(entry)];
            auto* button = new MenuButton(what.text, this);
            const int column = skip + entry;
            button->setGeometry(firstColumn + column * (kEntryWidth + kEntryGap), rowTop(row),
                                kEntryWidth, kRowHeight);
            // Captured by value, as the click must report the number the button had when it was
            // made. m_buttons and m_places are filled together so that one number fits both.
            const int index = static_cast<int>(m_buttons.size());
            connect(button, &QAbstractButton::clicked, this, [this, index] { emit chosen(index); });
            m_buttons.push_back(button);
            m_places.push_back({row, column});
        }
    }
    // Tab order as the rows read.
    for (std::size_t i = 1; i < m_buttons.size(); ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);
    // Texts, states and visibility are set in one place, for new buttons and kept ones alike.
    apply(rows);
}

// Pairs entries with buttons by order alone, so the rows must hold no more entries than there are
// buttons; at() throws otherwise.
void MenuView::apply(const std::vector<Row>& rows)
{
    m_rows = rows;
    std::size_t index = 0;
    for (const Row& row : rows) {
        const QString where =
            row.value.isEmpty() ? row.heading : row.heading + QLatin1Char(' ') + row.value;
        for (const Entry& entry : row.entries) {
            MenuButton* button = m_buttons.at(index++);
            // Greyed, an entry would hand the focus to the next one.
            if (!entry.enabled && button == window()->focusWidget())
                setFocus(Qt::OtherFocusReason);
            button->setText(entry.text);
            button->setAccessibleName(entry.name.isEmpty() ? entry.text : entry.name);
            button->setAccessibleDescription(where);
            button->setState(entry.on);
            button->setEnabled(entry.enabled);
            button->show();
        }
    }
    update();
}

void MenuView::showRows(const std::vector<Row>& rows)
{
    // Shown again while open, the focus may be on a menu button that build() is about to delete,
    // so the widget noted at the first opening is kept.
    if (!m_open)
        m_focusBefore = window()->focusWidget();
    build(rows);
    // drawnTexts() returns nothing until this is set.
    m_open = true;
    show();
    raise();
    focusFirst();
}

void MenuView::updateRows(const std::vector<Row>& rows)
{
    std::size_t entries = 0;
    for (const Row& row : rows)
        entries += row.entries.size();
    if (rows.size() != m_rows.size() || entries != m_buttons.size()) {
        // Other rows than before: laid out afresh, the focus kept by place.
        const int was = place();
        // Drops the old buttons and resets m_place to -1, which is why the place is read above.
        build(rows);
        focusEntry(std::clamp(was, 0, entryCount() - 1));
        return;
    }
    apply(rows);
}

void MenuView::dismiss()
{
    // A second call must not move the focus again.
    if (!m_open)
        return;
    m_open = false;
    hide();
    // The entries that had the focus are hidden: it goes back where it was.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (QWidget* focus = window()->focusWidget();
             focus && (focus == this || isAncestorOf(focus)))
        focus->clearFocus();
    m_focusBefore = nullptr;
}

// Throws on a row out of range, -1 included, since the cast turns that into a huge number.
QString MenuView::valueOf(int row) const
{
    return m_rows.at(static_cast<std::size_t>(row)).value;
}

// Asks the window for its focus widget rather than each button for hasFocus(), so the answer holds
// while the window is inactive too.
int MenuView::focused() const
{
    const QWidget* focus = window()->focusWidget();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i] == focus)
            return static_cast<int>(i);
    }
    return -1;
}

// Falls back on the last entry focused through focusEntry() when no button has the focus; -1 when
// there is none since the last build().
int MenuView::place() const
{
    const int now = focused();
    return now >= 0 ? now : m_place;
}

void MenuView::focusEntry(int index)
{
    if (index < 0 || index >= entryCount())
        return;
    m_place = index;
    MenuButton& entry = button(index);
    entry.setFocus(Qt::TabFocusReason);
    update();
}

// With no entry enabled, the focus stays where it is.
void MenuView::focusFirst()
{
    for (int i = 0; i < entryCount(); ++i) {
        if (button(i).isEnabled()) {
            focusEntry(i);
            return;
        }
    }
}

// Returns -1 when the row has no enabled entry. Leaving column 4 for a row with columns 0 and 1
// gives column 1. On a tie the left one wins, as the comparison is strict: from column 3, with 3
// greyed below, 2 comes before 4. With no entry left behind, it measures from column 0.
int MenuView::nearestIn(int row, int fromIndex) const
{
    // The entry of the row whose column is nearest the one left.
    const int column = fromIndex >= 0 ? m_places[static_cast<std::size_t>(fromIndex)].column : 0;
    int best = -1;
    for (int i = 0; i < entryCount(); ++i) {
        const Placed& place = m_places[static_cast<std::size_t>(i)];
        if (place.row != row || !button(i).isEnabled())
            continue;
        if (best < 0 || std::abs(place.column - column) <
                            std::abs(m_places[static_cast<std::size_t>(best)].column - column))
            best = i;
    }
    return best;
}

void MenuView::moveFocus(Move move)
{
    const int count = entryCount();
    if (count == 0)
        return;
    const int from = place();
    switch (move) {
    case Move::Next:
    case Move::Right:
    case Move::Previous:
    case Move::Left: {
        const int step = move == Move::Next || move == Move::Right ? 1 : -1;
        // Without a place, the start is set so that the first step lands on an end: forward from
        // -1 to 0, back from 0 to count - 1.
        int at = from < 0 ? (step > 0 ? -1 : 0) : from;
        for (int tried = 0; tried < count; ++tried) {
            // Adding count keeps the sum from going negative. Left and right run on from one row
            // to the next, and the count of tries ends the loop when no entry is enabled.
            at = (at + step + count) % count;
            if (button(at).isEnabled()) {
                focusEntry(at);
                return;
            }
        }
        return;
    }
    case Move::Up:
    case Move::Down: {
        const int rows = static_cast<int>(m_rows.size());
        const int step = move == Move::Down ? 1 : -1;
        // Without a place, down starts at the first row and up at the last, as above.
        int row = from < 0 ? (step > 0 ? -1 : 0) : m_places[static_cast<std::size_t>(from)].row;
        for (int tried = 0; tried < rows; ++tried) {
            row = (row + step + rows) % rows;
            // Rows without an enabled entry are passed over. The column is measured from the entry
            // just left, not from where a run of moves began: from column 4 through a row of two,
            // the next row is entered at column 1.
            const int found = nearestIn(row, from);
            if (found >= 0) {
                focusEntry(found);
                return;
            }
        }
        return;
    }
    }
}

void MenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackdrop);

    QLinearGradient background(m_panel.topLeft(), m_panel.bottomLeft());
    background.setColorAt(0, kPanelTop);
    background.setColorAt(1, kPanelFoot);
    painter.setPen(QPen(kPanelEdge, 1));
    painter.setBrush(background);
    // Moved in by half a pixel, so the antialiased edge of one pixel falls on whole pixels.
    painter.drawRoundedRect(QRectF(m_panel).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius,
                            kPanelRadius);

    const QRect inside = m_panel.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    painter.setPen(QPen(kRuleColour, 1));
    // In the middle of the gap under the title: 14 + 30 + 4 = 48 below the panel's top, 4 above
    // the first row.
    const qreal ruleY = inside.top() + kTitleHeight + kRuleGap / 2.0;
    painter.drawLine(QPointF(inside.left(), ruleY), QPointF(inside.right(), ruleY));
    for (const Text& text : drawnTexts()) {
        painter.setFont(text.font);
        painter.setPen(text.colour);
        painter.drawText(text.box, text.flags, text.text);
    }
}

std::vector<MenuView::Text> MenuView::drawnTexts() const
{
    if (!m_open)
        return {};
    constexpr int left = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    constexpr int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    const QRect inside = m_panel.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRect title(inside.left(), inside.top(), inside.width(), kTitleHeight);
    std::vector<Text> texts = {
        {kTitle, proportionalGothic(pointsToPixels(12), true), title, left, QColor(kHeadingColour)},
        {kHint, proportionalGothic(pointsToPixels(9.75)), title, right, kHintColour},
    };
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        // Heading and value share a cell of 104 - 8 = 96 pixels, one aligned left and the other
        // right.
        const QRect cell(inside.left(), rowTop(static_cast<int>(row)),
                         kHeadingWidth - kHeadingValueGap, kRowHeight);
        if (!m_rows[row].heading.isEmpty())
            texts.push_back({m_rows[row].heading, proportionalGothic(13, true), cell, left,
                             QColor(kHeadingColour)});
        if (!m_rows[row].value.isEmpty())
            texts.push_back({m_rows[row].value, proportionalGothic(13), cell, right, kValueColour});
    }
    return texts;
}

void MenuView::mousePressEvent(QMouseEvent* event)
{
    // Accepted so that the press doesn't go on to the parent, and the release that follows comes
    // to the menu.
    event->accept();
}

void MenuView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A right click closes over the panel too, as the hint there says, while a left click counts
    // just outside it. Buttons ignore the right button, so a right click on one arrives here as
    // well.
    if (event->button() == Qt::RightButton)
        emit rightClicked();
    else if (event->button() == Qt::LeftButton && !m_panel.contains(event->position().toPoint()))
        emit clickedAround();
}

void MenuView::wheelEvent(QWheelEvent* event)
{
    // Nothing under the menu turns.
    event->accept();
}

} // namespace lumieno
