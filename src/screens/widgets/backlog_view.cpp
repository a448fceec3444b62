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
constexpr int kNotch = 120;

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
    setAccessibleDescription(QStringLiteral("これまでのメッセージ"));
    m_bar->setSingleStep(kLinePitch);
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    hide();
}

QRect BacklogView::viewport() const
{
    return contentsRect().adjusted(0, kHeadingHeight, -m_bar->width(), 0);
}

void BacklogView::layOut()
{
    m_rows.clear();
    int y = kMargin;
    for (qsizetype index = 0; index < m_log.size(); ++index) {
        const MessagePage& page = m_log.at(index);
        if (index > 0) {
            m_rows.push_back({Row::Kind::Rule, y + kPageGap / 2, QString()});
            y += kPageGap;
        }
        if (!page.speaker.isEmpty()) {
            m_rows.push_back({Row::Kind::Name, y, page.speaker});
            y += kNameHeight;
        }
        for (const QString& line : page.lines) {
            for (const QString& row : rowsOf(line)) {
                m_rows.push_back({Row::Kind::Text, y, row});
                y += kLinePitch;
            }
        }
    }
    m_contentHeight = y + kMargin;
}

void BacklogView::showPages()
{
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_bar);
    const QRect inside = contentsRect().adjusted(0, kHeadingHeight, 0, 0);
    m_bar->setGeometry(inside.right() + 1 - barWidth, inside.top(), barWidth, inside.height());
    layOut();
    const int height = viewport().height();
    m_bar->setRange(0, std::max(0, m_contentHeight - height));
    m_bar->setPageStep(std::max(kLinePitch, height - kLinePitch));
    m_bar->setValue(m_bar->maximum());
    m_wheelRest = 0;
    m_open = true;
    show();
    raise();
}

void BacklogView::dismiss()
{
    if (!m_open)
        return;
    m_open = false;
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
    if (turned < 0 && m_bar->value() == m_bar->maximum()) {
        dismiss();
        return;
    }
    // A notch scrolls as many rows as the desktop says; finer wheels add up.
    const int rowsPerNotch = std::max(1, QApplication::wheelScrollLines());
    m_wheelRest += turned;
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
    painter.drawText(heading, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, kHint);
    painter.setPen(kRuleColour);
    painter.drawLine(contentsRect().left(), view.top() - 1, contentsRect().right(), view.top() - 1);

    painter.setClipRect(view);
    const int top = view.top() - m_bar->value();
    const QFont name = nameFont();
    const QFont text = MessageWindow::textFont();
    for (const Row& row : m_rows) {
        const int y = top + row.top;
        if (y + kNameHeight < view.top())
            continue;
        if (y > view.bottom())
            break;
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
    event->accept();
    turnWheel(event->angleDelta());
}

void BacklogView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void BacklogView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton)
        emit rightClicked();
}

} // namespace lumieno
