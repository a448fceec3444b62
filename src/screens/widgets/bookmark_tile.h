#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

namespace lumieno {

struct Bookmark;

// One slot of the bookmarks' window, as a button: the picture of the page
// kept there (「空き」 in a slot that holds none) with the slot's mark over
// its corner, and under it the chapter and page and the date and time the
// page was kept. The focus shows as a ring in the highlight colour inside its
// edge. It is named for assistive technology by all it shows, the page's
// first line as its description.
class BookmarkTile : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr QSize kSize{138, 136};

    // mark: the slot's mark over the picture ("1" to "12", "Q"); title: the
    // slot as the reader is told of it ("しおり 1").
    BookmarkTile(const QString& mark, const QString& title, QWidget* parent);

    // What the slot holds: a bookmark (nullptr for none) and its picture
    // (null when it has none of its own).
    void setBookmark(const Bookmark* bookmark, const QImage& picture);
    bool isEmpty() const { return m_empty; }
    QString placeText() const { return m_place; }
    QString timeText() const { return m_time; }
    const QImage& picture() const { return m_picture; }

    // When a page was kept, as the tiles show it: 2024/05/01 12:34, local time.
    static QString timeTextOf(qint64 keptAt);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_mark;
    QString m_title;
    bool m_empty = true;
    QString m_place;
    QString m_time;
    QImage m_picture;
};

} // namespace lumieno
