/*
 * Draws the on-screen kana board and turns controller actions, key presses and clicks into calls
 * on the KanaBoard it holds, which keeps the name, the focus and the page. Actions and the keys
 * that stand for them go through act(); a click focuses the key under it and presses it. The
 * outcome of a press or a delete goes to finish(), which redraws and then emits the signal that
 * fits. changed() has to follow a change to the board, since it renews the accessible description
 * and asks for a repaint. Painting and clicks both take key positions from keyRect(), so they
 * agree.
 */
#include "kana_board_view.h"

#include "platform/display/fonts.h"
#include "state/chara_name.h"
#include "state/controller_mapping.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lumieno {

namespace {

// The layout, in pixels at scale 1: the name box over the grid of keys,
// three blocks of five columns with a wider gap between blocks, the row of
// page, delete and done keys, and the line of help under it.
constexpr int kMargin = 10;
constexpr int kNameHeight = 30;
constexpr int kNameGap = 8;
constexpr int kCell = 26;
constexpr int kPitch = 28;
constexpr int kBlockGap = 8;
constexpr int kCommandGap = 6;
constexpr int kCommandHeight = 30;
constexpr int kHelpHeight = 22;
// A pitch includes the space after its cell, so the last one is taken off: 15 * 28 - 2, plus two
// block gaps of 8, gives 434.
constexpr int kGridWidth = KanaBoard::kColumns * kPitch - (kPitch - kCell) +
                           (KanaBoard::kColumns / KanaBoard::kBlockColumns - 1) * kBlockGap;
constexpr int kWidth = 2 * kMargin + kGridWidth;
constexpr int kGridTop = kMargin + kNameHeight + kNameGap;
// Six rows of kana stand above: 48 + 6 * 28 - 2 + 6 = 220. With the help line and margin under it
// the board is 282 high.
constexpr int kCommandTop =
    kGridTop + (KanaBoard::kRows - 1) * kPitch - (kPitch - kCell) + kCommandGap;
constexpr int kHeight = kCommandTop + kCommandHeight + kHelpHeight + kMargin;

const QColor kLineColour(176, 176, 176);
const QColor kCommandFace(242, 240, 234);
const QColor kHintColour(112, 112, 112);
const QString kHelp = QStringLiteral("A：入力　B：一字消す　START：決定へ");

// The integer division runs first and counts the blocks passed: column 4 starts at 10 + 112 = 122,
// column 5 at 10 + 140 + 8 = 158.
int columnLeft(int column)
{
    return kMargin + column * kPitch + column / KanaBoard::kBlockColumns * kBlockGap;
}

} // namespace

KanaBoardView::KanaBoardView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt clears nothing before paintEvent() with this set, so that has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    setAccessibleName(QStringLiteral("かなの入力盤"));
    changed();
}

QSize KanaBoardView::sizeHint() const
{
    return {kWidth, kHeight};
}

QFont KanaBoardView::keyFont()
{
    return proportionalGothic(pointsToPixels(12));
}

QFont KanaBoardView::smallFont()
{
    return proportionalGothic(kSmallTextPixels);
}

// The index must belong to the page shown; at() throws on one past the end. A wide key runs to the
// right edge of its last cell and takes in the block gaps it crosses: from column 0 with a span of
// 6 it would go from 10 to 158 + 26 = 184. Keys other than characters stand in the command row,
// whatever their row says.
QRect KanaBoardView::keyRect(int index) const
{
    const KanaBoard::Key& key = m_board.keys().at(static_cast<size_t>(index));
    const int left = columnLeft(key.column);
    const int right = columnLeft(key.column + key.span - 1) + kCell;
    if (key.kind != KanaBoard::Key::Kind::Character)
        return QRect(left, kCommandTop, right - left, kCommandHeight);
    return QRect(left, kGridTop + key.row * kPitch, right - left, kCell);
}

// A press or a close counts as taken even when the board had nothing to do. Both can end the
// board, so they go through finish(), while the focus moves need just a redraw. An unknown action
// returns false with nothing changed.
bool KanaBoardView::act(const QString& action)
{
    namespace ca = controller_action;
    using Direction = KanaBoard::Direction;
    if (action == ca::kPressFocused || action == ca::kClose) {
        finish(action == ca::kPressFocused ? m_board.press() : m_board.back());
        return true;
    }
    if (action == ca::kFocusUp)
        m_board.moveFocus(Direction::Up);
    else if (action == ca::kFocusDown)
        m_board.moveFocus(Direction::Down);
    else if (action == ca::kFocusLeft)
        m_board.moveFocus(Direction::Left);
    else if (action == ca::kFocusRight)
        m_board.moveFocus(Direction::Right);
    else if (action == ca::kMenu)
        m_board.focusDone();
    else
        return false;
    changed();
    return true;
}

void KanaBoardView::offer(const QString& name)
{
    m_board.offer(name);
    changed();
}

// Emits no edited(), so a text field that passes its text on to the board gets no echo back.
void KanaBoardView::setText(const QString& text)
{
    m_board.setText(text);
    changed();
}

void KanaBoardView::finish(KanaBoard::Outcome outcome)
{
    // Drawn first: whoever hears of the end may take the board away.
    changed();
    // Nothing and PageTurned have no signal: the redraw above is enough for them.
    if (outcome == KanaBoard::Outcome::Typed || outcome == KanaBoard::Outcome::Deleted)
        emit edited(m_board.text());
    else if (outcome == KanaBoard::Outcome::Done)
        emit chosen(m_board.name());
    else if (outcome == KanaBoard::Outcome::Closed)
        emit closed();
}

// Both values go into one arg() call, so a "%2" typed in a name isn't taken for a placeholder.
void KanaBoardView::changed()
{
    // Assistive technology reads the focused key and the name so far.
    setAccessibleDescription(
        QStringLiteral("%1　名前：%2").arg(m_board.focused().text, m_board.text()));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void KanaBoardView::keyPressEvent(QKeyEvent* event)
{
    namespace ca = controller_action;
    switch (event->key()) {
    case Qt::Key_Up:
        act(ca::kFocusUp);
        break;
    case Qt::Key_Down:
        act(ca::kFocusDown);
        break;
    case Qt::Key_Left:
        act(ca::kFocusLeft);
        break;
    case Qt::Key_Right:
        act(ca::kFocusRight);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        act(ca::kPressFocused);
        break;
    case Qt::Key_Backspace:
        act(ca::kClose);
        break;
    // Leaves at once, whatever the name holds, where Backspace first deletes through
    // KanaBoard::back().
    case Qt::Key_Escape:
        emit closed();
        break;
    default:
        // The base class ignores the key, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}

void KanaBoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int i = 0; i < static_cast<int>(m_board.keys().size()); ++i) {
        if (keyRect(i).contains(event->position().toPoint())) {
            // press() acts on the focused key, so the focus moves first. The loop must not go on
            // after it: the page may have turned, and a receiver of the signal may have deleted
            // the view.
            m_board.focus(i);
            finish(m_board.press());
            return;
        }
    }
}

void KanaBoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(kLineColour);
    // With a pen one pixel wide drawRect() reaches a pixel past the rectangle's width and height,
    // hence the -1 here and below.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Taken from the active group, so the focused key keeps its colour while the window is
    // inactive.
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = palette().color(QPalette::Active, QPalette::HighlightedText);

    // The name so far, and how much of the limit it takes.
    const QRect nameBox(kMargin, kMargin, kGridWidth, kNameHeight);
    painter.setPen(kLineColour);
    painter.drawRect(nameBox.adjusted(0, 0, -1, -1));
    const QRect nameText = nameBox.adjusted(8, 0, -8, 0);
    painter.setFont(smallFont());
    painter.setPen(kHintColour);
    // Counted in code points: a character stored as a surrogate pair counts once, where size() of
    // the string would give 2.
    const QString count =
        QStringLiteral("%1/%2").arg(m_board.text().toUcs4().size()).arg(kMaxNameLength);
    painter.drawText(nameText, Qt::AlignRight | Qt::AlignVCenter, count);
    if (m_board.text().isEmpty()) {
        painter.drawText(nameText, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("空のまま決定すると「%1」").arg(kFallbackName));
    } else {
        // Set before the selection is measured, as fontMetrics() answers for the painter's current
        // font.
        painter.setFont(fixedGothic(pointsToPixels(13.5)));
        painter.setPen(Qt::black);
        if (m_board.isOffered()) {
            // Selected, as in a text box: what is typed takes its place.
            const QRect selected = painter.fontMetrics().boundingRect(
                nameText, Qt::AlignLeft | Qt::AlignVCenter, m_board.text());
            painter.fillRect(selected, highlight);
            painter.setPen(highlighted);
        }
        painter.drawText(nameText, Qt::AlignLeft | Qt::AlignVCenter, m_board.text());
    }

    const std::vector<KanaBoard::Key>& keys = m_board.keys();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        const KanaBoard::Key& key = keys[static_cast<size_t>(i)];
        const QRect box = keyRect(i);
        const bool focused = i == m_board.focusIndex();
        const bool character = key.kind == KanaBoard::Key::Kind::Character;
        const bool currentPage = (key.kind == KanaBoard::Key::Kind::Hiragana &&
                                  m_board.page() == KanaBoard::Page::Hiragana) ||
                                 (key.kind == KanaBoard::Key::Kind::Katakana &&
                                  m_board.page() == KanaBoard::Page::Katakana);
        painter.fillRect(box, focused ? highlight : character ? QColor(Qt::white) : kCommandFace);
        painter.setPen(focused ? highlight : currentPage ? QColor(Qt::black) : kLineColour);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        // A second frame inside the first marks the page shown; under the focus the highlight fill
        // takes its place.
        if (currentPage && !focused)
            painter.drawRect(box.adjusted(1, 1, -2, -2));
        QFont font = keyFont();
        font.setBold(!character);
        painter.setFont(font);
        painter.setPen(focused ? highlighted : QColor(Qt::black));
        painter.drawText(box, Qt::AlignCenter, key.text);
    }

    painter.setFont(smallFont());
    painter.setPen(kHintColour);
    painter.drawText(QRect(kMargin, kCommandTop + kCommandHeight, kGridWidth, kHelpHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, kHelp);
}

} // namespace lumieno
