/*
 * Paints six story pictures, one local function each, and returns the one asked for as a 600 x 400
 * image. Four of them fill the frame and go onto an opaque image. The unfolded letter and the rain
 * leave part of it empty, so they go onto a transparent canvas that is then converted to the
 * colour key. Later strokes cover earlier ones, so the order of statements in a painter is its
 * depth order, back to front. Scattered details draw from a local Rng with a literal seed, and an
 * added or removed draw shifts the values after it in that picture.
 */
#include "event_pictures.h"

#include "backgrounds.h"
#include "image_output.h"
#include "palette.h"
#include "rng.h"
#include "scenery.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

namespace gamegen {

using namespace palette;

namespace {

// Has to match the size of the images made in paintEventPicture, or gradients and borders would
// miss the edges.
const QRectF kFrame(0, 0, 600, 400);

// A pixel size keeps text fitted to the fixed boxes below whatever the DPI. Where the font isn't
// installed Qt substitutes another, so glyph shapes can differ between machines.
QFont mincho(int px)
{
    QFont f("IPAMincho");
    f.setPixelSize(px);
    return f;
}

// x is the centre line of the column and top the upper edge of its first cell; pen and font are
// the caller's. The loop steps through UTF-16 units, so a character that needs a surrogate pair
// would be split over two cells.
void verticalText(QPainter& p, const QString& text, double x, double top, double step)
{
    double y = top;
    for (const QChar c : text) {
        p.drawText(QRectF(x - step, y, step * 2, step), Qt::AlignCenter, QString(c));
        y += step;
    }
}

// 1: the old letter found in the postbox, on the counter.
void oldLetter(QPainter& p)
{
    Rng rng(11);
    fillGradient(p, kFrame, {{0, QColor(150, 100, 64)}, {1, QColor(104, 66, 40)}});
    p.setPen(QPen(QColor(90, 56, 34, 120), 1));
    for (int i = 0; i < 40; ++i) {
        const double y = rng.range(0, 400);
        p.drawLine(QPointF(0, y), QPointF(600, y + rng.range(-6, 6)));
    }
    // Moves the origin to the middle of the picture, so the envelope and all that lies on it share
    // one tilt and use coordinates measured from its centre. A negative angle turns anticlockwise.
    p.save();
    p.translate(300, 200);
    p.rotate(-6);
    const QRectF env(-110, -160, 220, 320);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the same rectangle moved by 8, painted first so that only a strip along the
    // right and lower edges stays in view.
    p.drawRect(env.translated(8, 8));
    QLinearGradient g(env.topLeft(), env.bottomRight());
    g.setColorAt(0, QColor(236, 222, 186));
    g.setColorAt(1, QColor(206, 184, 140));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 126, 90), 1.5));
    p.drawRect(env);
    // Foxing spots of age.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        p.setBrush(QColor(170, 130, 80, 40 + rng.below(50)));
        p.drawEllipse(QPointF(rng.range(-105, 105), rng.range(-155, 155)), rng.range(2, 7),
                      rng.range(2, 6));
    }
    // Postcode boxes, a stamp and a faded postmark.
    p.setPen(QPen(QColor(200, 60, 50), 1.4));
    p.setBrush(Qt::NoBrush);
    // Boxes are 18 wide at a pitch of 22: the last starts at 68 and ends at 86, inside the
    // envelope's right edge at 110.
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(-20 + i * 22, -148, 18, 22));
    p.setBrush(QColor(90, 140, 110));
    p.setPen(QPen(QColor(250, 246, 230), 3, Qt::DotLine));
    p.drawRect(QRectF(-96, -150, 44, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(QPointF(-74, -124), 12, 14);
    p.setPen(QPen(QColor(110, 80, 110, 150), 2));
    p.setBrush(Qt::NoBrush);
    // The ring covers x -80 to -20 and y -130 to -70, so it cuts across the lower right corner of
    // the stamp. It has to come after the stamp to show there.
    p.drawEllipse(QPointF(-50, -100), 30, 30);
    p.drawLine(QPointF(-80, -100), QPointF(-20, -100));
    // The address, written by hand in a vertical line.
    p.setPen(QColor(40, 34, 48));
    p.setFont(mincho(22));
    // Five characters at a step of 26 run from y -100 down to 30; the three larger ones below run
    // from -70 to 50.
    verticalText(p, QStringLiteral("汐見岬灯台"), 60, -100, 26);
    p.setFont(mincho(30));
    verticalText(p, QStringLiteral("源三様"), 4, -70, 40);
    p.restore();
}

// 2: the lighthouse beam sweeping over the night sea.
void lighthouseNight(QPainter& p)
{
    paintNightCape(p, true, 22);
    Rng rng(23);
    drawBeam(p, QPointF(470, 70), 150, 600, 18, 180);
}

// 3 (on the key): the letter unfolded, laid over the scene.
void openedLetter(QPainter& p)
{
    // Nothing is painted outside the sheet, so the canvas stays transparent there and the scene
    // shows around the page.
    p.save();
    p.translate(300, 200);
    p.rotate(2);
    const QRectF sheet(-150, -180, 300, 360);
    p.setPen(QPen(QColor(120, 100, 70), 2));
    QLinearGradient g(sheet.topLeft(), sheet.bottomRight());
    g.setColorAt(0, QColor(250, 242, 220));
    g.setColorAt(1, QColor(226, 210, 176));
    p.setBrush(g);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(200, 170, 140), 1));
    // Ten rules, from y -140 to 166. The pitch of 34 has to equal the line step of the text below.
    for (double y = -140; y < 170; y += 34)
        p.drawLine(QPointF(-136, y), QPointF(136, y));
    p.setPen(QPen(QColor(210, 190, 150), 1));
    p.drawLine(QPointF(-150, 0), QPointF(150, 0));
    p.setPen(QColor(40, 34, 60));
    p.setFont(mincho(15));
    const QStringList lines = {
        QStringLiteral("源三さんへ"),
        QStringLiteral("急に町をはなれることになりました。"),
        QStringLiteral("父の病気のためです。ごめんなさい。"),
        QStringLiteral("来年の夏祭りの夜、"),
        QStringLiteral("灯台の灯を三度またたかせてください。"),
        QStringLiteral("その光が見えたら、わたしは帰ります。"),
        QStringLiteral("いつまでも待っています。"),
        QStringLiteral("ハル"),
    };
    // The first text box ends at -168 + 30 = -138, just under the rule at -140, and bottom
    // alignment sets the words on that rule. Eight lines use the upper eight rules; the last box
    // ends at 100, by the rule at 98.
    double y = -168;
    for (int i = 0; i < lines.size(); ++i) {
        // The last entry is the signature and goes to the right, so a line added after it would
        // take over that place.
        const Qt::Alignment align = i == lines.size() - 1 ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(QRectF(-140, y, 280, 30), align | Qt::AlignBottom, lines[i]);
        y += 34;
    }
    p.restore();
}

// 4 (on the key): rain falling over the scene.
void rainOverlay(QPainter& p)
{
    Rng rng(44);
    drawRainStreaks(p, kFrame, 420, QColor(226, 234, 246), rng, false);
}

// 5: forty years ago, two figures at the lighthouse at sunset, in sepia.
void memory(QPainter& p)
{
    Rng rng(55);
    fillGradient(p, kFrame, {{0, QColor(120, 92, 70)}, {0.6, QColor(236, 196, 150)}});
    drawGlow(p, QPointF(200, 250), 140, QColor(255, 230, 190), 180);
    drawSea(p, QRectF(0, 250, 600, 150), QColor(170, 130, 100), QColor(90, 66, 50),
            QColor(250, 220, 180), rng);
    // This pen and brush also serve the two figures further down, so the drawGlow call in between
    // must leave them as they are.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 40));
    QPainterPath cape;
    cape.moveTo(260, 400);
    cape.cubicTo(320, 320, 380, 290, 600, 280);
    cape.lineTo(600, 400);
    cape.closeSubpath();
    p.drawPath(cape);
    p.fillRect(QRectF(500, 110, 30, 176), QColor(70, 50, 40));
    p.fillRect(QRectF(492, 100, 46, 12), QColor(70, 50, 40));
    p.fillRect(QRectF(504, 80, 22, 22), QColor(70, 50, 40));
    drawGlow(p, QPointF(515, 92), 40, QColor(255, 230, 180), 200);
    // A boy and a girl in a wide hat, side by side on the cape.
    auto person = [&](double x, double h, bool hat) {
        p.drawEllipse(QPointF(x, 360 - h), 9, 10);
        QPainterPath body;
        body.moveTo(x - 12, 360 - h + 10);
        body.lineTo(x + 12, 360 - h + 10);
        body.lineTo(x + (hat ? 18 : 10), 362);
        body.lineTo(x - (hat ? 18 : 10), 362);
        body.closeSubpath();
        p.drawPath(body);
        if (hat)
            p.drawEllipse(QPointF(x, 360 - h - 6), 18, 4);
    };
    // The first argument is the middle of the body and the second the height of the head's centre
    // above y 360: 78 puts the boy's head at y 282, 68 the girl's at 292. Both stand on y 362. The
    // hat flag also widens the hem from 10 to 18 either side.
    person(400, 78, false);
    person(428, 68, true);
    // An old photograph's worn border.
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so 14 wide on a rectangle inset by 7 covers exactly the outer
    // 14 pixels. The thin line then marks the inner edge of that band.
    p.setPen(QPen(QColor(250, 240, 220), 14));
    p.drawRect(kFrame.adjusted(7, 7, -7, -7));
    p.setPen(QPen(QColor(200, 180, 150), 2));
    p.drawRect(kFrame.adjusted(14, 14, -14, -14));
}

// 6: the night ferry coming in to the festival harbour.
void ferryNight(QPainter& p)
{
    Rng rng(66);
    fillGradient(p, kFrame, {{0, kNightSky}, {0.55, QColor(60, 50, 100)}});
    drawStars(p, QRectF(0, 0, 600, 180), 90, rng);
    drawSea(p, QRectF(0, 220, 600, 180), QColor(40, 40, 90), QColor(10, 12, 40),
            QColor(255, 200, 140), rng);
    // Lanterns along the quay.
    for (int i = 0; i < 10; ++i)
        drawLantern(p, QPointF(20 + i * 32, 300 + (i % 2) * 4), 7);
    // Ends at x 330, where the hull's upper left corner begins, so the ship lies directly off the
    // quay.
    p.fillRect(QRectF(0, 320, 330, 80), QColor(30, 28, 40));
    // The ferry with its lit windows.
    QPainterPath hull;
    hull.moveTo(330, 250);
    hull.lineTo(580, 250);
    hull.lineTo(560, 290);
    hull.lineTo(350, 290);
    hull.closeSubpath();
    p.setPen(QPen(QColor(10, 10, 20), 1.5));
    p.setBrush(QColor(220, 220, 230));
    p.drawPath(hull);
    p.setBrush(QColor(200, 60, 60));
    p.drawRect(QRectF(346, 280, 218, 8));
    p.setBrush(QColor(236, 236, 240));
    p.drawRect(QRectF(380, 210, 160, 40));
    p.drawRect(QRectF(420, 184, 70, 26));
    p.setBrush(QColor(60, 60, 80));
    p.drawRect(QRectF(460, 160, 16, 24));
    p.setPen(Qt::NoPen);
    // Nine windows from x 388; the last ends at 534, inside the cabin's right edge at 540.
    for (int i = 0; i < 9; ++i) {
        p.setBrush(kLamp);
        p.drawRect(QRectF(388 + i * 17, 222, 10, 10));
    }
    drawGlow(p, QPointF(460, 230), 120, kLamp, 60);
    // Reflections fade as they come nearer: alpha falls from 120 to 120 - 15 * 6 = 30 at y 386.
    // Beyond 21 streaks it would drop below zero, which is no valid alpha.
    for (int i = 0; i < 16; ++i) {
        const double y = 296 + i * 6;
        p.fillRect(QRectF(380 + rng.range(-20, 20), y, 140 + rng.range(-30, 30), 1.5),
                   QColor(255, 210, 140, 120 - i * 6));
    }
}

} // namespace

// Decides which route paintEventPicture takes. A number added here also needs its own branch
// there, or it would be painted as rain.
bool keyedEventPicture(int number)
{
    return number == 3 || number == 4;
}

QImage paintEventPicture(int number)
{
    if (keyedEventPicture(number)) {
        QImage canvas = transparentCanvas(600, 400);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (number == 3)
            openedLetter(p);
        else
            rainOverlay(p);
        // The painter has to finish with the canvas before its pixels are read for the conversion.
        p.end();
        return keyedFromAlpha(canvas);
    }
    QImage image(600, 400, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. The fill clears them and is also the result for a
    // number without a painter, which gives a plain black picture.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (number) {
    case 1:
        oldLetter(p);
        break;
    case 2:
        lighthouseNight(p);
        break;
    case 5:
        memory(p);
        break;
    case 6:
        ferryNight(p);
        break;
    default:
        break;
    }
    return image;
}

} // namespace gamegen
