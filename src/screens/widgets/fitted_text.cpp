#include "fitted_text.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace lumieno {

namespace {

// Room kept between the ink and the box's edges, logical pixels: enough for
// the rounding of an edge at any device pixel ratio.
constexpr qreal kRoom = 0.25;
// Narrowed no further than this (per cent of the normal width) before the
// size goes down.
constexpr int kNarrowest = 80;
constexpr int kSmallestPercent = 60;

// Whether the ink of a single-line text, laid out by QPainter in a box of the
// given size with the alignment, stays inside the box: across and down. At
// the edge the text is aligned to, the ink may stand out only as far as its
// first glyph's own bearing takes it there (no size would change that); at
// the other edges it keeps kRoom inside.
struct InkFit
{
    bool across;
    bool down;
};

InkFit inkFit(const QFont& font, const QString& text, QSizeF box, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(text);
    // The outlines' own bounds, from the start of the baseline: the metrics'
    // tight rectangle is rounded out to whole pixels.
    QPainterPath outlines;
    outlines.addText(QPointF(0, 0), font, text);
    const QRectF ink = outlines.boundingRect();

    const bool toLeft = !(alignment & (Qt::AlignHCenter | Qt::AlignRight));
    const bool toRight = (alignment & Qt::AlignRight) != 0;
    qreal left = 0;
    if (alignment & Qt::AlignHCenter)
        left = (box.width() - advance) / 2;
    else if (toRight)
        left = box.width() - advance;
    const qreal leftRoom = left + ink.left();
    const qreal rightRoom = box.width() - (left + ink.right());

    const bool toTop = (alignment & Qt::AlignTop) != 0;
    const bool toBottom = (alignment & Qt::AlignBottom) != 0;
    qreal top = (box.height() - metrics.height()) / 2;
    if (toTop)
        top = 0;
    else if (toBottom)
        top = box.height() - metrics.height();
    const qreal baseline = top + metrics.ascent();
    const qreal topRoom = baseline + ink.top();
    const qreal bottomRoom = box.height() - (baseline + ink.bottom());

    const auto enough = [](qreal room, bool aligned, qreal bearing) {
        return room >= (aligned ? std::min<qreal>(0, bearing) : kRoom);
    };
    return {enough(leftRoom, toLeft, ink.left()) &&
                enough(rightRoom, toRight, advance - ink.right()),
            enough(topRoom, toTop, metrics.ascent() + ink.top()) &&
                enough(bottomRoom, toBottom, metrics.descent() - ink.bottom())};
}

} // namespace

QFont fittedFont(const QFont& font, const QString& text, QSize box, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return font;
    const InkFit asIs = inkFit(font, text, box, alignment);
    if (asIs.across && asIs.down)
        return font;
    // Windows are made again and again with the same texts.
    static QHash<QString, QFont> fitted;
    const QString key = font.key() + u'|' + text + u'|' + QString::number(box.width()) + u'x' +
                        QString::number(box.height()) + u'|' + QString::number(int(alignment));
    if (const auto known = fitted.constFind(key); known != fitted.cend())
        return *known;

    QFont candidate = font;
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = std::max(1, size * kSmallestPercent / 100);
    for (int pixels = size; pixels >= smallest; --pixels) {
        candidate.setPixelSize(pixels);
        candidate.setStretch(QFont::Unstretched);
        // The height does not change with the width: a size too tall is
        // passed over at once.
        const InkFit unstretched = inkFit(candidate, text, box, alignment);
        if (!unstretched.down)
            continue;
        if (unstretched.across)
            break;
        // Widths go with the stretch: start from the one that should just
        // fit, and narrow a step at a time from there.
        const qreal width = QFontMetricsF(candidate).horizontalAdvance(text);
        const int estimate = width > 0 ? int(100 * (box.width() - 2 * kRoom) / width) : 100;
        bool fits = false;
        for (int stretch = std::min(99, estimate + 1); stretch >= kNarrowest && !fits; --stretch) {
            candidate.setStretch(stretch);
            fits = inkFit(candidate, text, box, alignment).across;
        }
        if (fits)
            break;
    }
    fitted.insert(key, candidate);
    return candidate;
}

void fitToBox(QLabel& label)
{
    // The layout's own font, kept for the next text.
    const QVariant own = label.property("lumieno_fittedFrom");
    const QFont font = own.isValid() ? own.value<QFont>() : label.font();
    label.setProperty("lumieno_fittedFrom", font);
    const int margin = label.margin();
    const QSize box = label.contentsRect().size() - QSize(2 * margin, 2 * margin);
    QFont fitted = fittedFont(font, label.text(), box, label.alignment());
    // A first glyph that reaches left of where it starts ("T") would lose
    // that sliver at the edge of a box it is aligned to: it starts a pixel in.
    const bool toLeft = !(label.alignment() & (Qt::AlignHCenter | Qt::AlignRight));
    if (toLeft && !label.text().isEmpty()) {
        QPainterPath outlines;
        outlines.addText(QPointF(0, 0), fitted, label.text());
        if (outlines.boundingRect().left() < 0) {
            label.setIndent(1);
            fitted = fittedFont(font, label.text(), box - QSize(1, 0), label.alignment());
        }
    }
    label.setFont(fitted);
}

void fitToBoxAlike(const QList<QAbstractButton*>& options)
{
    if (options.isEmpty())
        return;
    QFont tightest = options.first()->font();
    const auto smaller = [](const QFont& a, const QFont& b) {
        const int stretchA = a.stretch() == QFont::AnyStretch ? 100 : a.stretch();
        const int stretchB = b.stretch() == QFont::AnyStretch ? 100 : b.stretch();
        return a.pixelSize() != b.pixelSize() ? a.pixelSize() < b.pixelSize() : stretchA < stretchB;
    };
    for (QAbstractButton* option : options) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const QRect room =
            option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option) &
            option->rect();
        const QFont fitted = fittedFont(option->font(), option->text(), room.size(),
                                        Qt::AlignLeft | Qt::AlignVCenter);
        if (smaller(fitted, tightest))
            tightest = fitted;
    }
    for (QAbstractButton* option : options)
        option->setFont(tightest);
}

} // namespace lumieno
