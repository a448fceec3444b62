/*
 * Turns a bookmark into the strings and picture that a fixed-size button paints. setBookmark
 * copies what it needs into members and asks for a repaint, and paintEvent draws from those
 * members alone, so the bookmark need not outlive the call. A change to a bookmark therefore shows
 * only after setBookmark is called again.
 */
#include "bookmark_tile.h"

#include "platform/display/fonts.h"
#include "screen_assets.h"
#include "screens/reader/bookmark_picture.h"
#include "state/bookmark_file.h"

#include <QDateTime>
#include <QPainter>

namespace lumieno {

namespace {

// Where the parts stand in the tile.
constexpr QRect kPictureArea({9, 4}, kBookmarkPictureSize);
// Both lines keep 4 pixels free at each side of the 138 pixel tile; the lower one ends at 123 + 12
// = 135, within the height of 136.
constexpr QRect kPlaceLine(4, 110, 130, 12);
constexpr QRect kTimeLine(4, 123, 130, 12);
constexpr QRect kMarkBox(9, 4, 22, 14);
constexpr int kFocusWidth = 2;

} // namespace

BookmarkTile::BookmarkTile(const QString& mark, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_mark(mark), m_title(title)
{
    setFixedSize(kSize);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the tile as the pointer enters or leaves, which the lit card in paintEvent relies
    // on.
    setAttribute(Qt::WA_Hover);
    // Starts as an empty slot, so the accessible name is set before any bookmark arrives.
    setBookmark(nullptr, QImage());
}

QString BookmarkTile::timeTextOf(qint64 keptAt)
{
    return QDateTime::fromMSecsSinceEpoch(keptAt).toLocalTime().toString(
        QStringLiteral("yyyy/MM/dd HH:mm"));
}

// With nullptr the picture passed is ignored too, so an empty slot keeps nothing of its former
// bookmark.
void BookmarkTile::setBookmark(const Bookmark* bookmark, const QImage& picture)
{
    m_empty = bookmark == nullptr;
    m_place = m_empty ? QString() : pageName(bookmark->place.chapter, bookmark->page);
    m_time = m_empty ? QString() : timeTextOf(bookmark->keptAt);
    m_picture = m_empty ? QImage() : picture;
    setText(m_title);
    setAccessibleName(m_empty ? QStringLiteral("%1：空き").arg(m_title)
                              : QStringLiteral("%1：%2、%3").arg(m_title, m_place, m_time));
    setAccessibleDescription(m_empty ? QString() : bookmark->excerpt);
    setToolTip(m_empty ? QString() : bookmark->excerpt);
    update();
}

void BookmarkTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    painter.translate(shift);

    // A pale card on the art, warmer under the pointer.
    const bool lit = isEnabled() && underMouse();
    painter.setPen(QColor(190, 160, 110));
    painter.setBrush(lit ? QColor(255, 236, 196, 230) : QColor(255, 255, 255, 150));
    // The half pixels centre the outline on whole pixels. It runs from 0.5 to 136.5 across,
    // leaving the last column and row for the pressed shift.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -1.5, -1.5), 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Reached by an empty slot and by a bookmark without a picture; m_empty picks the wording.
    if (m_picture.isNull()) {
        painter.fillRect(kPictureArea, QColor(232, 224, 208));
        painter.setPen(QColor(120, 100, 80));
        painter.setFont(proportionalGothic(pointsToPixels(10), true));
        painter.drawText(kPictureArea, Qt::AlignCenter,
                         m_empty ? QStringLiteral("空き") : QStringLiteral("画像なし"));
    } else {
        painter.drawImage(kPictureArea, m_picture);
    }
    painter.setPen(QColor(96, 72, 48));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kPictureArea.adjusted(-1, -1, 0, 0));

    painter.fillRect(kMarkBox, QColor(kHeadingColour));
    painter.setPen(Qt::white);
    painter.setFont(proportionalGothic(11, true));
    painter.drawText(kMarkBox, Qt::AlignCenter, m_mark);

    const QColor text =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    painter.setPen(isEnabled() ? QColor(kHeadingColour) : text);
    painter.setFont(proportionalGothic(11, true));
    painter.drawText(kPlaceLine, Qt::AlignCenter | Qt::TextSingleLine, m_place);
    painter.setFont(proportionalGothic(11));
    painter.drawText(kTimeLine, Qt::AlignCenter | Qt::TextSingleLine, m_time);

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kFocusWidth));
        // The pen reaches from 0 to 137 across, so the ring still fits when shifted by a pressed
        // button.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -2, -2));
    }
}

} // namespace lumieno
