/*
 * Shows the logged pages as one scrolling column over the parent widget, and lets the reader pick
 * a marked page to go back to. showPages() sizes the view, has layOut() turn the log into rows and
 * page spans in content coordinates, and opens at the newest page. The scroll bar's value is the
 * one scroll position: keys, wheel and selection move it, its signal runs followView() and a
 * repaint, and painting and hit tests subtract or add it. Page numbers here are indices into the
 * log as it was laid out, so the log must stay unchanged while the view is open.
 */
#include "backlog_view.h"

#include "platform/display/fonts.h"
#include "present/message_window.h"
#include "present/page_log.h"
#include "present/text_box_geometry.h"
#include "screen_assets.h"
#include "twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace lumieno {

namespace {

// The message panel's geometry: its sunken frame, the text's left edge in the
// window (msg1's), the name box's height over the text (msg0 to msg1).
constexpr int kFrameWidth = 2;
constexpr int kTextLeft = twipsToPixels(120);
constexpr int kNameHeight = twipsToPixels(6480 - 6120);
// Room above the first page and below the last, and between two pages (with
// a rule in its middle).
constexpr int kMargin = 8;
constexpr int kPageGap = 14;
const QColor kRuleColour(208, 208, 208);
// The heading that stays at the top, over a rule, with the way out beside it.
constexpr int kHeadingHeight = 26;
const QColor kHintColour(112, 112, 112);
const QString kHeading = QStringLiteral("バックログ");
const QString kHint = QStringLiteral("Esc・右クリックで戻る");
// With pages marked, what the mark means beside the way out.
const QString kReturnHint =
    QStringLiteral("◀のページへはEnter・クリックで　Esc・右クリックで閉じる");
// Qt reports wheel turns in eighths of a degree, and a usual mouse notch is 15 degrees.
constexpr int kNotch = 120;
// The mark of a page one can go back to: a small triangle pointing left at
// the right end of the page's first row; the band behind the page selected.
constexpr int kMarkWidth = 7;
constexpr int kMarkHeight = 9;
const QColor kSelectedColour(226, 236, 252);
constexpr int kBandMargin = 3;
const QString kDescription = QStringLiteral("これまでのメッセージ");

QFont nameFont()
{
    return proportionalGothic(pointsToPixels(14.25), true);
}

// A line cut into rows of as many characters as the text box shows whole.
QStringList rowsOf(const QString& line)
{
    QStringList rows;
    qsizetype start = 0;
    int cells = 0;
    for (qsizetype i = 0; i < line.size(); i += characterUnits(line, i)) {
        // The break comes before the character that no longer fits, so a line of exactly the full
        // length stays one row. An empty line still gives one empty row and keeps its height on
        // the page.
        if (cells == kWholeCharactersPerLine) {
            rows << line.mid(start, i - start);
            start = i;
            cells = 0;
        }
        ++cells;
    }
    rows << line.mid(start);
    return rows;
}

} // namespace

BacklogView::BacklogView(const PageLog& log, QWidget* parent)
    : QFrame(parent), m_log(log), m_bar(new QScrollBar(Qt::Vertical, this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kFrameWidth);
    setBackgroundColour(*this, Qt::white);
    setAccessibleName(QStringLiteral("バックログ"));
    setAccessibleDescription(kDescription);
    // Moves must arrive with no button held, so that pointing at a marked page selects it.
    setMouseTracking(true);
    m_bar->setSingleStep(kLinePitch);
    // Every change of the scroll position passes here, whatever caused it, so callers that move
    // the bar need not repaint.
    connect(m_bar, &QScrollBar::valueChanged, this, [this] {
        followView();
        update();
    });
    hide();
}

QRect BacklogView::viewport() const
{
    // Depends on the bar's width, so the bar must have its geometry before this is used for layout
    // or scrolling.
    return contentsRect().adjusted(0, kHeadingHeight, -m_bar->width(), 0);
}

void BacklogView::layOut()
{
    m_rows.clear();
    m_pages.clear();
    // Positions count from the top of the content, not of the widget. If the first page has no
    // speaker and two rows, it spans 8 to 8 + 2 * kLinePitch; the rule lies 7 pixels below that
    // and the next page starts 14 below.
    int y = kMargin;
    for (qsizetype index = 0; index < m_log.size(); ++index) {
        const MessagePage& page = m_log.at(index);
        if (index > 0) {
            m_rows.push_back({Row::Kind::Rule, y + kPageGap / 2, QString()});
            y += kPageGap;
        }
        PageSpan span;
        span.top = y;
        // Without a callback no page is marked. The answer is kept until the next layout, so a
        // change in what can be returned to shows when the pages are next laid out.
        span.returnable = m_returnable && m_returnable(m_log.serialAt(index));
        if (!page.speaker.isEmpty()) {
            m_rows.push_back({Row::Kind::Name, y, page.speaker, index});
            y += kNameHeight;
        }
        for (const QString& line : page.lines) {
            for (const QString& row : rowsOf(line)) {
                m_rows.push_back({Row::Kind::Text, y, row, index});
                y += kLinePitch;
            }
        }
        span.bottom = y;
        m_pages.push_back(span);
    }
    m_contentHeight = y + kMargin;
}

bool BacklogView::isReturnable(qsizetype page) const
{
    // Takes indices outside the list too, such as the -1 that stands for no page.
    return page >= 0 && page < static_cast<qsizetype>(m_pages.size()) &&
           m_pages[static_cast<size_t>(page)].returnable;
}

bool BacklogView::inView(qsizetype page) const
{
    if (page < 0 || page >= static_cast<qsizetype>(m_pages.size()))
        return false;
    const PageSpan& span = m_pages[static_cast<size_t>(page)];
    const int top = m_bar->value();
    // A page counts as in view as soon as part of it shows.
    return span.bottom > top && span.top < top + viewport().height();
}

qsizetype BacklogView::pageAt(QPoint point) const
{
    const QRect view = viewport();
    if (!view.contains(point))
        return -1;
    const int y = point.y() - view.top() + m_bar->value();
    for (size_t page = 0; page < m_pages.size(); ++page) {
        // Each page also owns half the gap on either side, so there is no dead strip between
        // pages. With a bottom at 100, the page reaches to just before 107, where the next one,
        // starting at 114, takes over.
        if (y >= m_pages[page].top - kPageGap / 2 && y < m_pages[page].bottom + kPageGap / 2)
            return static_cast<qsizetype>(page);
    }
    return -1;
}

void BacklogView::select(qsizetype page)
{
    if (page == m_selected)
        return;
    m_selected = page;
    describeSelection();
    update();
}

void BacklogView::followView()
{
    // A selection that is still partly in view is left alone. The test of m_open also keeps scroll
    // bar signals sent while showPages() prepares a closed view from selecting anything.
    if (!m_open || inView(m_selected))
        return;
    // The marked page in view nearest to the one selected (the newest, when
    // none was).
    const qsizetype from = m_selected >= 0 ? m_selected : static_cast<qsizetype>(m_pages.size());
    qsizetype nearest = -1;
    for (qsizetype page = 0; page < static_cast<qsizetype>(m_pages.size()); ++page) {
        if (isReturnable(page) && inView(page) &&
            (nearest < 0 || std::abs(page - from) <= std::abs(nearest - from)))
            nearest = page;
    }
    // Still -1 when no marked page is in view, which clears the selection.
    select(nearest);
}

bool BacklogView::selectPage(int step)
{
    if (!m_open || step == 0)
        return false;
    // With nothing selected the search starts just outside the list: a step of -1 first tries the
    // newest page, a step of 1 the oldest.
    qsizetype page = m_selected >= 0 ? m_selected
                     : step < 0      ? static_cast<qsizetype>(m_pages.size())
                                     : -1;
    for (page += step; page >= 0 && page < static_cast<qsizetype>(m_pages.size()); page += step) {
        if (!isReturnable(page))
            continue;
        // Selected before scrolling, so that followView(), run by the bar's signal, finds this
        // page in view and keeps it.
        select(page);
        // Into view: its top, or its bottom when it lies below.
        const PageSpan& span = m_pages[static_cast<size_t>(page)];
        // A page taller than the view is lined up by its top. With a height of 300 and the bar at
        // 0, a page from 400 to 460 moves the bar to 168, which leaves the margin of 8 under it.
        const int height = viewport().height();
        if (span.top - kMargin < m_bar->value() || span.bottom - span.top + 2 * kMargin > height)
            m_bar->setValue(span.top - kMargin);
        else if (span.bottom + kMargin > m_bar->value() + height)
            m_bar->setValue(span.bottom + kMargin - height);
        return true;
    }
    // No marked page lies further that way; selection and scroll position are as before.
    return false;
}

bool BacklogView::chooseSelected()
{
    if (!m_open || !isReturnable(m_selected))
        return false;
    // Reports the page by its serial in the log and leaves the view open; closing it is up to the
    // receiver.
    emit pageChosen(m_log.serialAt(m_selected));
    return true;
}

void BacklogView::describeSelection()
{
    // What the screen reader hears: the page selected, and that it can be
    // gone back to.
    if (m_selected < 0) {
        setAccessibleDescription(kDescription);
        return;
    }
    // Both texts go into one arg() call, so a percent sign and digit inside a page are not taken
    // for a placeholder.
    setAccessibleDescription(
        QStringLiteral("%1。選んだページ（Enterでこのページに戻ります）: %2")
            .arg(kDescription,
                 pageText(m_log.at(m_selected)).replace(u'\n', QStringLiteral("、"))));
}

void BacklogView::showPages()
{
    // The order counts from here on: the widget's size decides the bar's place, the bar's width
    // decides the viewport, and the viewport and the laid out content decide the range.
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_bar);
    const QRect inside = contentsRect().adjusted(0, kHeadingHeight, 0, 0);
    // QRect::right() is the last pixel inside, hence the 1: with a right of 601 and a bar 17 wide,
    // the bar covers 585 to 601.
    m_bar->setGeometry(inside.right() + 1 - barWidth, inside.top(), barWidth, inside.height());
    layOut();
    const int height = viewport().height();
    // Content shorter than the view gives an empty range, so the bar stays at 0.
    m_bar->setRange(0, std::max(0, m_contentHeight - height));
    // One row less than the view, so that a row of the old screen remains visible after a page is
    // turned.
    m_bar->setPageStep(std::max(kLinePitch, height - kLinePitch));
    m_selected = -1;
    m_open = true;
    m_bar->setValue(m_bar->maximum());
    m_wheelRest = 0;
    // Called directly as well, because the bar sends no signal when its value was already the
    // maximum, as when everything fits.
    followView();
    // select() does nothing if the selection stays -1, so the description is set here in any case.
    describeSelection();
    show();
    raise();
}

void BacklogView::dismiss()
{
    if (!m_open)
        return;
    // Cleared before the signal, so a second dismiss() from a receiver returns at once.
    m_open = false;
    m_selected = -1;
    setAccessibleDescription(kDescription);
    hide();
    emit dismissed();
}

int BacklogView::scrollPosition() const
{
    return m_bar->value();
}

void BacklogView::scrollBy(int pixels)
{
    m_bar->setValue(m_bar->value() + pixels);
}

void BacklogView::turnWheel(QPoint angleDelta)
{
    const int turned = angleDelta.y();
    if (!m_open || turned == 0)
        return;
    // Turning down at the very end closes the view. When all pages fit, the bar is at its maximum
    // from the start and the first turn down closes it.
    if (turned < 0 && m_bar->value() == m_bar->maximum()) {
        dismiss();
        return;
    }
    // A notch scrolls as many rows as the desktop says; finer wheels add up.
    const int rowsPerNotch = std::max(1, QApplication::wheelScrollLines());
    m_wheelRest += turned;
    // With 3 rows a notch, a turn of 30 gives 90 / 120, so no row yet; another 30 makes 60 and
    // gives one row, which uses up 40 and leaves 20. Division rounds towards zero, so both
    // directions behave alike.
    const int rows = m_wheelRest * rowsPerNotch / kNotch;
    m_wheelRest -= rows * kNotch / rowsPerNotch;
    scrollBy(-rows * kLinePitch);
}

void BacklogView::scrollLines(int rows)
{
    if (m_open)
        scrollBy(rows * kLinePitch);
}

void BacklogView::scrollPages(int pages)
{
    if (m_open)
        scrollBy(pages * m_bar->pageStep());
}

void BacklogView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect view = viewport();
    const int ruleRight = view.right() - kMargin;

    const QRect heading(kTextLeft, contentsRect().top(), ruleRight - kTextLeft, kHeadingHeight);
    painter.setFont(proportionalGothic(pointsToPixels(12), true));
    painter.setPen(QColor(kHeadingColour));
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kHeading);
    painter.setFont(proportionalGothic(pointsToPixels(9.75)));
    painter.setPen(kHintColour);
    const bool marked = std::any_of(m_pages.begin(), m_pages.end(),
                                    [](const PageSpan& span) { return span.returnable; });
    painter.drawText(heading, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     marked ? kReturnHint : kHint);
    painter.setPen(kRuleColour);
    // Drawn on the last pixel row of the heading, before the clip below shuts that area out.
    painter.drawLine(contentsRect().left(), view.top() - 1, contentsRect().right(), view.top() - 1);

    // Rows cut by the upper edge would otherwise be painted over the heading.
    painter.setClipRect(view);
    const int top = view.top() - m_bar->value();
    // Painted before the rows, so that the text lies on top of the band.
    if (inView(m_selected)) {
        const PageSpan& span = m_pages[static_cast<size_t>(m_selected)];
        painter.fillRect(QRect(kTextLeft - kBandMargin, top + span.top - kBandMargin,
                               ruleRight - kTextLeft + 2 * kBandMargin,
                               span.bottom - span.top + 2 * kBandMargin),
                         kSelectedColour);
    }
    const QFont name = nameFont();
    const QFont text = MessageWindow::textFont();
    qsizetype lastPage = -1;
    for (const Row& row : m_rows) {
        const int y = top + row.top;
        if (y + kNameHeight < view.top()) {
            // Skipped rows still record their page; otherwise a page whose first row has scrolled
            // away would get its mark at a later row.
            lastPage = row.page >= 0 ? row.page : lastPage;
            continue;
        }
        // Rows are stored from top to bottom, so the remaining ones lie below the view too.
        if (y > view.bottom())
            break;
        if (row.page >= 0 && row.page != lastPage) {
            lastPage = row.page;
            if (isReturnable(row.page)) {
                const int height = row.kind == Row::Kind::Name ? kNameHeight : kLinePitch;
                const int middle = y + height / 2;
                const QPolygonF mark{QPointF(ruleRight - kMarkWidth, middle),
                                     QPointF(ruleRight, middle - kMarkHeight / 2.0),
                                     QPointF(ruleRight, middle + kMarkHeight / 2.0)};
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(kMarkerColour));
                painter.drawPolygon(mark);
                painter.restore();
            }
        }
        switch (row.kind) {
        case Row::Kind::Name:
            painter.setFont(name);
            painter.setPen(Qt::black);
            painter.drawText(QRect(kTextLeft, y, ruleRight - kTextLeft, kNameHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, row.text);
            break;
        case Row::Kind::Text: {
            painter.setFont(text);
            painter.setPen(QColor(MessageWindow::kTextColour));
            int x = kTextLeft;
            // The index moves by the character's code units but x by one cell, so a character of
            // two units still takes a single cell.
            for (qsizetype i = 0; i < row.text.size(); x += kCellWidth) {
                const qsizetype units = characterUnits(row.text, i);
                MessageWindow::drawCell(painter, row.text.mid(i, units), QPoint(x, y));
                i += units;
            }
            break;
        }
        case Row::Kind::Rule:
            painter.setPen(kRuleColour);
            painter.drawLine(kTextLeft, y, ruleRight, y);
            break;
        }
    }
}

void BacklogView::wheelEvent(QWheelEvent* event)
{
    // Accepted even when nothing scrolls, so the turn does not pass on to the parent widget.
    event->accept();
    turnWheel(event->angleDelta());
}

void BacklogView::mousePressEvent(QMouseEvent* event)
{
    // Taking the press keeps it from the widget below and brings the matching release here, where
    // the click is acted on.
    event->accept();
}

void BacklogView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton) {
        // A right click is just reported; this view does not close itself on it.
        emit rightClicked();
        return;
    }
    const qsizetype page = pageAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isReturnable(page)) {
        select(page);
        chooseSelected();
    }
}

void BacklogView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const qsizetype page = pageAt(event->position().toPoint());
    // Leaving a marked page changes the cursor but not the selection, so Enter still has a page to
    // act on.
    if (isReturnable(page)) {
        select(page);
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

} // namespace lumieno
