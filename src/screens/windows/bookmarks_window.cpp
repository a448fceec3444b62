/*
 * Shows a shelf of bookmarks as tiles and turns a click or an action into a slot number for the
 * keep or open handler. setWay settles what a choice means; showSlots then refills and enables the
 * tiles, and focusFirst picks among the enabled ones. A tile's click goes to choose, which calls a
 * handler directly or, for keeping over a bookmark, after a yes to a question dialog. The shelf is
 * held by reference and only read here, so it must outlive the window.
 */
#include "bookmarks_window.h"

#include "platform/display/fonts.h"
#include "platform/host/host.h"
#include "question_dialog.h"
#include "screens/reader/bookmark_picture.h"
#include "screens/widgets/bookmark_tile.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/screen_assets.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace lumieno {

namespace {

const QString kArt = QStringLiteral("settings_bg.png");
// The art's corners, drawn as they are.
constexpr int kArtCorner = 60;
constexpr int kMargin = 12;
constexpr int kGap = 6;
constexpr int kSideWidth = BookmarkTile::kSize.width();
constexpr int kButtonHeight = 28;
constexpr int kGridLeft = kMargin + kSideWidth + kMargin;
// Under the heading's row, which leaves the art's lighthouse in sight.
constexpr int kGridTop = 48;
constexpr int kQuickTop = 170;

// For the numbered slots, counted from 1 along each row: slot 6 has index 5, so column 1 and row
// 1, the second tile of the second row. The quick slot is placed apart; its index here would be
// -1.
QRect slotPlace(int slot)
{
    const int index = slot - 1;
    const int column = index % BookmarksWindow::kColumns;
    const int row = index / BookmarksWindow::kColumns;
    return {QPoint(kGridLeft + column * (BookmarkTile::kSize.width() + kGap),
                   kGridTop + row * (BookmarkTile::kSize.height() + kGap)),
            BookmarkTile::kSize};
}

GraphicButton* makeButton(const QString& caption, const QString& description, int top,
                          QWidget* parent)
{
    auto* button = new GraphicButton(caption, artPixmap(QStringLiteral("button.png")), parent);
    button->setGeometry(kMargin, top, kSideWidth, kButtonHeight);
    button->setFont(proportionalGothic(pointsToPixels(11), true));
    button->setAccessibleDescription(description);
    return button;
}

} // namespace

BookmarksWindow::BookmarksWindow(Host& host, BookmarkShelf& shelf, bool mayKeep)
    : PictureWindow(host, kArt, kSize), m_shelf(shelf), m_mayKeep(mayKeep)
{
    setAccessibleName(QStringLiteral("しおり"));
    m_heading = new QLabel(QStringLiteral("しおり"), this);
    m_heading->setGeometry(kMargin, 10, kSideWidth, 30);
    m_heading->setFont(proportionalGothic(pointsToPixels(15), true));
    m_heading->setAlignment(Qt::AlignCenter);
    setTextColour(*m_heading, QColor(kHeadingColour));
    m_hint = new QLabel(this);
    m_hint->setGeometry(kGridLeft + 4, 14, 480, 26);
    m_hint->setFont(proportionalGothic(pointsToPixels(11), true));
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(*m_hint, QColor(kHeadingColour));

    m_keep = makeButton(QStringLiteral("しおりを挟む"),
                        QStringLiteral("今のページを、選んだしおりに残します"), kGridTop, this);
    m_open = makeButton(QStringLiteral("しおりから読む"),
                        QStringLiteral("選んだしおりのページから読みます"), kGridTop + 34, this);
    // A button group is exclusive unless told otherwise, so checking one way unchecks the other;
    // setWay relies on it.
    m_ways = new QButtonGroup(this);
    for (GraphicButton* way : {m_keep, m_open}) {
        way->setCheckable(true);
        m_ways->addButton(way);
    }
    // Only going to a page: its button takes the first place.
    m_keep->setVisible(m_mayKeep);
    if (!m_mayKeep)
        m_open->move(m_keep->pos());
    connect(m_keep, &QAbstractButton::clicked, this, [this] { setWay(Way::Keep); });
    connect(m_open, &QAbstractButton::clicked, this, [this] { setWay(Way::Open); });

    for (int slot = BookmarkShelf::kQuickSlot; slot <= BookmarkShelf::kSlots; ++slot) {
        const bool quick = slot == BookmarkShelf::kQuickSlot;
        auto* tile = new BookmarkTile(quick ? QStringLiteral("Q") : QString::number(slot),
                                      BookmarkShelf::slotTitle(slot), this);
        tile->move(quick ? QPoint(kMargin, kQuickTop) : slotPlace(slot).topLeft());
        connect(tile, &QAbstractButton::clicked, this, [this, slot] { choose(slot); });
        m_tiles[static_cast<size_t>(slot)] = tile;
    }
    auto* quickCaption = new QLabel(BookmarkShelf::slotTitle(BookmarkShelf::kQuickSlot), this);
    quickCaption->setGeometry(kMargin, kQuickTop - 20, kSideWidth, 18);
    quickCaption->setFont(proportionalGothic(pointsToPixels(9.75), true));
    quickCaption->setAlignment(Qt::AlignCenter);
    setTextColour(*quickCaption, QColor(kHeadingColour));
    quickCaption->setBuddy(m_tiles[0]);
    m_close = makeButton(QStringLiteral("閉じる"), QStringLiteral("しおりの画面を閉じます"),
                         kSize.height() - kMargin - kButtonHeight, this);
    connect(m_close, &QAbstractButton::clicked, this, [this] { unload(); });

    // One list serves both the Tab order and moveFocus. Hidden and disabled controls stay in it
    // and are passed over at each move, since the way decides which tiles are enabled.
    m_order = {m_keep, m_open, m_tiles[0]};
    for (int slot = 1; slot <= BookmarkShelf::kSlots; ++slot)
        m_order.push_back(m_tiles[static_cast<size_t>(slot)]);
    m_order.push_back(m_close);
    for (size_t index = 1; index < m_order.size(); ++index)
        setTabOrder(m_order[index - 1], m_order[index]);
    for (QWidget* control : m_order)
        control->installEventFilter(this);

    using A = ReaderAction;
    m_actions.offer(A::PressFocused, [this](const ActionInput&) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
    });
    m_actions.offer(A::Close, [this](const ActionInput&) { unload(); });
    // The next and previous actions serve both kinds of move: an Up or Down key makes it a row,
    // any other input a step along the order.
    const auto byRow = [](const ActionInput& input) {
        return input.kind == ActionInput::Kind::Key &&
               (input.key == Qt::Key_Up || input.key == Qt::Key_Down);
    };
    m_actions.offer(A::FocusNext,
                    [this, byRow](const ActionInput& input) { moveFocus(1, byRow(input)); });
    m_actions.offer(A::FocusPrevious,
                    [this, byRow](const ActionInput& input) { moveFocus(-1, byRow(input)); });
    // Bound to no key: a controller's d-pad, up and down by a row of slots
    // as the arrows, left and right along the window's order.
    m_actions.offer(A::FocusUp, [this](const ActionInput&) { moveFocus(-1, true); });
    m_actions.offer(A::FocusDown, [this](const ActionInput&) { moveFocus(1, true); });
    m_actions.offer(A::FocusLeft, [this](const ActionInput&) { moveFocus(-1, false); });
    m_actions.offer(A::FocusRight, [this](const ActionInput&) { moveFocus(1, false); });

    // Comes last, since it fills the tiles, sets the hint and may focus the close button, all of
    // which must exist by now.
    setWay(m_mayKeep ? Way::Keep : Way::Open);
}

BookmarksWindow::~BookmarksWindow() = default;

QString BookmarksWindow::overwriteQuestion(int slot)
{
    return QStringLiteral("%1を、今のページで上書きしますか？").arg(BookmarkShelf::slotTitle(slot));
}

QuestionDialog* BookmarksWindow::question() const
{
    return m_question && !m_question->isUnloaded() ? m_question.get() : nullptr;
}

void BookmarksWindow::setWay(Way way)
{
    if (way == Way::Keep && !m_mayKeep)
        return;
    m_way = way;
    (way == Way::Keep ? m_keep : m_open)->setChecked(true);
    m_hint->setText(
        way == Way::Keep
            ? QStringLiteral("今のページを残すしおりを選んでください（F5 でクイックしおり）")
            : QStringLiteral("読みはじめるしおりを選んでください"));
    setAccessibleDescription(m_hint->text());
    // Must come before focusFirst, which passes over disabled tiles and so needs the states of the
    // new way.
    showSlots();
    focusFirst();
}

// In the open way a slot can be chosen only while it holds a bookmark, the quick one included; in
// the keep way every numbered slot can, filled or free.
void BookmarksWindow::showSlots()
{
    for (int slot = BookmarkShelf::kQuickSlot; slot <= BookmarkShelf::kSlots; ++slot) {
        BookmarkTile& shown = tile(slot);
        const std::optional<Bookmark> bookmark = m_shelf.at(slot);
        shown.setBookmark(bookmark ? &*bookmark : nullptr,
                          bookmarkPictureFrom(m_shelf.pictureOf(slot)));
        // The quick bookmark is kept by its key alone.
        shown.setEnabled(m_way == Way::Keep ? slot != BookmarkShelf::kQuickSlot
                                            : bookmark.has_value());
    }
}

void BookmarksWindow::focusFirst()
{
    // Going to a page: the newest bookmark. Keeping one: the first free slot,
    // else the one kept longest ago.
    BookmarkTile* best = nullptr;
    qint64 bestTime = 0;
    for (int slot = BookmarkShelf::kQuickSlot; slot <= BookmarkShelf::kSlots; ++slot) {
        BookmarkTile& candidate = tile(slot);
        if (!candidate.isEnabled())
            continue;
        const std::optional<Bookmark> bookmark = m_shelf.at(slot);
        if (m_way == Way::Keep && !bookmark) {
            best = &candidate;
            break;
        }
        const qint64 time = bookmark ? bookmark->keptAt : 0;
        const bool better = m_way == Way::Open ? time > bestTime : time < bestTime;
        // The first candidate is taken whatever its time; a later one must be strictly better, so
        // the lower slot wins a tie. In the open way, times 50, 80 and 80 in slots 1 to 3, as the
        // only bookmarks, pick slot 2.
        if (!best || better) {
            best = &candidate;
            bestTime = time;
        }
    }
    // With nothing to choose, as in the open way on an empty shelf, the close button takes the
    // focus.
    QWidget* focused = best ? static_cast<QWidget*>(best) : m_close;
    focused->setFocus(Qt::OtherFocusReason);
}

void BookmarksWindow::choose(int slot)
{
    // A click that arrives after unloading, or while a question stands, is dropped, so one choice
    // cannot overtake another.
    if (isUnloaded() || question())
        return;
    if (m_way == Way::Open) {
        if (!tile(slot).isEmpty() && m_onOpen)
            m_onOpen(slot);
        return;
    }
    // Asked of the tile, not the shelf, so it goes by what showSlots last put there.
    if (tile(slot).isEmpty()) {
        if (m_onKeep)
            m_onKeep(slot);
        return;
    }
    askToKeepOver(slot);
}

void BookmarksWindow::askToKeepOver(int slot)
{
    // Replacing the pointer destroys the dialog before; choose lets no call through while that one
    // is still open.
    m_question = std::make_unique<QuestionDialog>(
        host(), QuestionDialog::Texts{
                    overwriteQuestion(slot), QStringLiteral("しおりの上書き"),
                    QStringLiteral("今のページを%1に残します").arg(BookmarkShelf::slotTitle(slot)),
                    QStringLiteral("%1をそのままにします").arg(BookmarkShelf::slotTitle(slot))});
    m_question->setAnswerHandler([this, slot](bool yes) {
        // Looked at again on the answer, because the window can unload while the question stands.
        if (yes && !isUnloaded() && m_onKeep)
            m_onKeep(slot);
    });
    m_question->load();
    host().openModal(*m_question, [] {});
}

void BookmarksWindow::onUnload()
{
    // An open question closes with the window whose slot it asks about.
    if (QuestionDialog* asked = question())
        asked->unload();
}

// A null widget, as when nothing has the focus, matches no tile and gives -1.
int BookmarksWindow::slotOf(const QWidget* widget) const
{
    for (int slot = BookmarkShelf::kQuickSlot; slot <= BookmarkShelf::kSlots; ++slot) {
        if (widget == m_tiles[static_cast<size_t>(slot)])
            return slot;
    }
    return -1;
}

// Moves by row only from a numbered slot; from a button or the quick bookmark, up and down step
// along the order instead. Rows do not wrap: from slot 6, down tries 10 and stops, as 14 is past
// the twelve slots, and up tries 2 and stops.
void BookmarksWindow::moveFocus(int step, bool byRow)
{
    const int slot = slotOf(focusWidget());
    if (byRow && slot > BookmarkShelf::kQuickSlot) {
        // Up or down the column, to the nearest slot that can be chosen.
        for (int to = slot + step * kColumns; to >= 1 && to <= BookmarkShelf::kSlots;
             to += step * kColumns) {
            if (tile(to).isEnabled()) {
                tile(to).setFocus(Qt::TabFocusReason);
                return;
            }
        }
        return;
    }
    const auto count = static_cast<int>(m_order.size());
    // With the focus on nothing in the list, the search counts from index 0, so a step forward
    // tries index 1 first.
    int at = 0;
    for (int index = 0; index < count; ++index) {
        if (m_order[static_cast<size_t>(index)] == focusWidget())
            at = index;
    }
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the index from going negative: among the 16 controls, back from 0
        // gives (0 - 1 + 16) % 16 = 15, the close button. The last try is the starting place
        // itself, so the loop ends even if nothing else can take the focus.
        at = (at + step + count) % count;
        QWidget* next = m_order[static_cast<size_t>(at)];
        // isHidden is true for the keep button hidden by the constructor, whereas isVisible would
        // be false for every control until the window shows.
        if (next->isEnabled() && !next->isHidden()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool BookmarksWindow::focusNextPrevChild(bool next)
{
    return m_actions.takeFocusKey(next);
}

// A true result keeps the press from the control; a key the action set does not take goes on to
// the control as usual.
bool BookmarksWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Before the buttons' own keys: Enter and Space press the one with the
    // focus, the arrows move it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return m_actions.takeKey(static_cast<const QKeyEvent&>(*event));
    return PictureWindow::eventFilter(watched, event);
}

void BookmarksWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_actions.takeKey(*event)) {
        event->accept();
        return;
    }
    PictureWindow::keyPressEvent(event);
}

void BookmarksWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        unload();
        return;
    }
    PictureWindow::mousePressEvent(event);
}

void BookmarksWindow::paintEvent(QPaintEvent*)
{
    // Loaded at the first paint and kept; art that could not be read stays null and is tried again
    // at the next.
    if (m_art.isNull())
        m_art = artPixmap(kArt);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Nine pieces: the corners as they are, the edges stretched along them,
    // the middle both ways.
    const qreal ratio = m_art.devicePixelRatio();
    // In logical pixels, while drawPixmap takes its source in the pixmap's own: at a ratio of 2, a
    // 60-pixel corner is read from 120 by 120 pixels.
    const QSizeF art = QSizeF(m_art.size()) / ratio;
    const qreal c = kArtCorner;
    // Four cut lines bound three bands each way: at a width of 744 the targets are 0, 60, 684 and
    // 744, so the middle stretches to 624 and the corners stay 60. Art and window must both
    // measure at least 120 each way, or the cuts would cross.
    const qreal sources[] = {0, c, art.width() - c, art.width()};
    const qreal sourceRows[] = {0, c, art.height() - c, art.height()};
    const qreal targets[] = {0, c, width() - c, qreal(width())};
    const qreal targetRows[] = {0, c, height() - c, qreal(height())};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(targets[column], targetRows[row]),
                                QPointF(targets[column + 1], targetRows[row + 1]));
            const QRectF source(QPointF(sources[column], sourceRows[row]) * ratio,
                                QPointF(sources[column + 1], sourceRows[row + 1]) * ratio);
            painter.drawPixmap(target, m_art, source);
        }
    }
}

} // namespace lumieno
