#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

class QScrollBar;

namespace lumieno {

class PageLog;

// The backlog: the pages typed so far, oldest at the top, each under its
// speaker's name, drawn over the whole game window in the message panel's
// own look (white, a sunken frame, the name box's and the text box's fonts).
// It opens scrolled to the newest page. The wheel turned down past the end
// closes it; what the keys and a right click do is the reader's controls'
// to say.
//
// The pages the window can go back to are marked (a small blue ◀ at the
// right of the page's first row), and one of them is selected (a pale band
// behind it): the newest in view as it opens, then the one under the
// pointer, or the one before or after it (selectPage); scrolling keeps the
// selection in view. A click on a marked page, or choosing the selected one
// (chooseSelected), is told by pageChosen. A screen reader hears the selected
// page and that it can be gone back to as the view's description.
class BacklogView : public QFrame
{
    Q_OBJECT
public:
    BacklogView(const PageLog& log, QWidget* parent);

    // What the backlog is made of, top to bottom, in content pixels.
    struct Row
    {
        enum class Kind
        {
            Name, // a speaker's name
            Text, // a row of a page's text (a line, or a part of a long one)
            Rule, // the rule between two pages
        };
        Kind kind;
        int top;
        QString text;
        qsizetype page = -1; // the page's index in the log (none for a rule)
    };

    // Which pages can be gone back to, by their serial in the log (none
    // until it is set), asked as the backlog opens.
    void setReturnable(std::function<bool(qint64 serial)> returnable)
    {
        m_returnable = std::move(returnable);
    }
    bool isReturnable(qsizetype page) const;
    // The page selected, by its index in the log; -1 when none is.
    qsizetype selectedPage() const { return m_selected; }
    // The selection to the marked page before the selected one (step -1,
    // older) or after it (+1), scrolled into view; false when there is none.
    bool selectPage(int step);
    // The selected page is chosen: pageChosen follows. False when none is.
    bool chooseSelected();

    // Lays out the pages kept now, scrolled to the newest, and shows it over
    // the whole of its parent.
    void showPages();
    // Closes it; dismissed follows.
    void dismiss();
    bool isOpen() const { return m_open; }

    const std::vector<Row>& rows() const { return m_rows; }
    QScrollBar& scrollBar() const { return *m_bar; }
    // The content row at the top of the view.
    int scrollPosition() const;

    // The window's wheel, turned by angleDelta (120 a notch, up positive).
    void turnWheel(QPoint angleDelta);
    // Scrolls by rows of text, or by what the view shows less a row (down
    // positive).
    void scrollLines(int rows);
    void scrollPages(int pages);

signals:
    void dismissed();
    void rightClicked();
    // A page marked was chosen, by its serial in the log.
    void pageChosen(qint64 serial);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Where a page stands in the content, top to bottom.
    struct PageSpan
    {
        int top = 0;
        int bottom = 0;
        bool returnable = false;
    };
    void layOut();
    QRect viewport() const;
    void scrollBy(int pixels);
    // The page under a point of the widget, or -1.
    qsizetype pageAt(QPoint point) const;
    bool inView(qsizetype page) const;
    void select(qsizetype page);
    // After a scroll: a selection that left the view goes to the marked page
    // in view nearest to it.
    void followView();
    void describeSelection();

    const PageLog& m_log;
    QScrollBar* m_bar;
    std::vector<Row> m_rows;
    std::vector<PageSpan> m_pages; // by index in the log
    std::function<bool(qint64)> m_returnable;
    qsizetype m_selected = -1;
    int m_contentHeight = 0;
    int m_wheelRest = 0; // wheel turned by less than a row so far
    bool m_open = false;
};

} // namespace lumieno
