#pragma once

#include <QFrame>
#include <QString>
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
    };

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut();
    QRect viewport() const;
    void scrollBy(int pixels);

    const PageLog& m_log;
    QScrollBar* m_bar;
    std::vector<Row> m_rows;
    int m_contentHeight = 0;
    int m_wheelRest = 0; // wheel turned by less than a row so far
    bool m_open = false;
};

} // namespace lumieno
