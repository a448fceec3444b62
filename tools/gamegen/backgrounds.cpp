/*
 * Paints the game's backgrounds in code on 600 x 400 images. paintBackground picks a scene by
 * number and gives it a fresh painter; the scene then lays its shapes from far to near, so the
 * order of the calls is the depth of the picture and moving one changes what covers what. The
 * scenes seed their own random generators, and a draw added or removed shifts those that follow.
 * Coordinates are absolute pixels, with y growing downwards.
 */
#include "backgrounds.h"

#include "palette.h"
#include "rng.h"
#include "scenery.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace gamegen {

using namespace palette;

namespace {

// The same size as the image paintBackground makes. The scenes' other figures assume it too, so it
// can't be changed alone.
const QRectF kFrame(0, 0, 600, 400);

void paintPier(QPainter& p, double x0, double x1, double y, bool night)
{
    p.save();
    const QColor plank = night ? QColor(50, 44, 50) : kWood;
    // Posts go down before the deck, which reaches from y - 8 to y + 2 and so covers their top 2
    // pixels. Between 230 and 600 they stand at 236, 270 and on to 576, eleven in all.
    p.setPen(QPen(night ? QColor(20, 18, 24) : kWoodDark, 1));
    for (double x = x0 + 6; x < x1; x += 34)
        p.fillRect(QRectF(x, y, 6, 40), night ? QColor(30, 26, 30) : kWoodDark);
    p.setBrush(plank);
    p.drawRect(QRectF(x0, y - 8, x1 - x0, 10));
    p.restore();
}

// The point at is the middle of the deck line, and s scales every offset from it: at 0.8 the deck
// is 48 wide, the hull 8 deep and the mast 20.8 high.
void paintBoat(QPainter& p, const QPointF& at, double s, const QColor& hull)
{
    p.save();
    QPainterPath path;
    path.moveTo(at + QPointF(-30 * s, 0));
    path.lineTo(at + QPointF(30 * s, 0));
    path.lineTo(at + QPointF(22 * s, 10 * s));
    path.lineTo(at + QPointF(-24 * s, 10 * s));
    path.closeSubpath();
    p.setPen(QPen(QColor(50, 40, 50), 1));
    p.setBrush(hull);
    p.drawPath(path);
    p.setBrush(kWhite);
    p.drawRect(QRectF(at.x() - 10 * s, at.y() - 12 * s, 16 * s, 12 * s));
    p.drawLine(at + QPointF(12 * s, 0), at + QPointF(12 * s, -26 * s));
    p.restore();
}

// 1: the harbour of Shiomi on a spring morning.
void harbourMorning(QPainter& p)
{
    Rng rng(101);
    fillGradient(p, kFrame, {{0, kDaySky}, {0.55, kPaleSky}});
    drawClouds(p, QRectF(0, 30, 600, 110), 6, QColor(255, 255, 255, 210), rng);
    drawHills(p, 230, 60, QColor(140, 170, 170), rng);
    drawSea(p, QRectF(0, 220, 600, 180), QColor(86, 150, 200), kSeaDeep, QColor(230, 245, 255),
            rng);
    // The town climbs the hill on the left.
    drawHills(p, 300, 120, QColor(120, 150, 100), rng, 300);
    // The rows are painted from the back, at 210, 250 and 300 with scales 0.8, 1.0 and 1.2, so
    // that nearer houses overlap farther ones.
    drawHouses(p, -10, 270, 210, 0.8, false, rng);
    drawHouses(p, -20, 240, 250, 1.0, false, rng);
    drawHouses(p, -10, 200, 300, 1.2, false, rng);
    p.fillRect(QRectF(0, 300, 230, 100), QColor(196, 186, 166));
    paintPier(p, 230, 600, 320, false);
    paintBoat(p, QPointF(360, 300), 1.0, QColor(60, 110, 170));
    paintBoat(p, QPointF(500, 296), 0.8, kPostRed);
    drawGull(p, QPointF(420, 90), 9, QColor(70, 80, 100));
    drawGull(p, QPointF(460, 70), 6, QColor(70, 80, 100));
    drawLighthouse(p, QPointF(560, 228), 52, false);
}

// 2: inside the small post office.
void postOffice(QPainter& p)
{
    Rng rng(202);
    fillGradient(p, kFrame, {{0, QColor(240, 232, 212)}, {1, QColor(222, 208, 178)}});
    p.fillRect(QRectF(0, 250, 600, 150), QColor(176, 128, 84));
    // Pigeon-hole shelf with letters on the left.
    p.setPen(QPen(kWoodDark, 2));
    p.setBrush(kWood);
    p.drawRect(QRectF(30, 60, 200, 190));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const QRectF cell(38 + col * 38, 68 + row * 36, 32, 30);
            p.setBrush(QColor(90, 58, 36));
            p.drawRect(cell);
            // The colour is drawn only for a filled hole, so the number of draws depends on the
            // outcomes; changing the 0.6 can also alter the sea painted later from the same
            // generator.
            if (rng.unit() < 0.6) {
                p.setBrush(rng.unit() < 0.7 ? kWhite : QColor(240, 220, 170));
                p.setPen(QPen(QColor(150, 140, 120), 1));
                p.drawRect(QRectF(cell.left() + 3, cell.top() + 10, cell.width() - 8, 18));
                p.setPen(QPen(kWoodDark, 2));
            }
        }
    }
    // Window onto the sea.
    const QRectF window(340, 50, 200, 140);
    fillGradient(p, window, {{0, kDaySky}, {0.6, kPaleSky}});
    drawSea(p, QRectF(340, 140, 200, 50), kSeaLight, kSea, kWhite, rng);
    // The frame goes on last so that its 8-pixel pen hides the edges of sky and sea. With a brush
    // set, drawRect would fill over the whole view.
    p.setPen(QPen(QColor(250, 250, 250), 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    p.drawLine(QPointF(440, 50), QPointF(440, 190));
    // A wall clock and the sign of the post.
    p.setPen(QPen(kWoodDark, 3));
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(285, 70), 22, 22);
    p.drawLine(QPointF(285, 70), QPointF(285, 55));
    p.drawLine(QPointF(285, 70), QPointF(296, 74));
    p.setPen(Qt::NoPen);
    p.setBrush(kPostRed);
    p.drawRoundedRect(QRectF(262, 120, 46, 46), 6, 6);
    // Text is drawn with the pen, which was off for the sign itself.
    p.setPen(kWhite);
    QFont f("IPAGothic");
    f.setPixelSize(34);
    p.setFont(f);
    p.drawText(QRectF(262, 120, 46, 46), Qt::AlignCenter, QStringLiteral("〒"));
    // Counter.
    QLinearGradient wood(0, 270, 0, 400);
    wood.setColorAt(0, QColor(170, 112, 70));
    wood.setColorAt(1, QColor(110, 70, 44));
    p.setPen(QPen(kWoodDark, 2));
    p.setBrush(wood);
    p.drawRect(QRectF(-2, 290, 604, 120));
    p.setBrush(QColor(196, 140, 92));
    p.drawRect(QRectF(-2, 280, 604, 14));
    for (int x = 60; x < 600; x += 120)
        p.drawLine(QPointF(x, 300), QPointF(x, 400));
    // A scale and stacked parcels on the counter.
    p.setBrush(QColor(190, 196, 204));
    // Things on the counter end at its top edge, 280: the scale at 262 + 18, the lower parcel at
    // 250 + 30. The upper parcel ends at 228 + 22 = 250, where the lower one begins.
    p.drawRect(QRectF(470, 262, 60, 18));
    p.setBrush(QColor(200, 170, 120));
    p.drawRect(QRectF(80, 250, 50, 30));
    p.drawRect(QRectF(88, 228, 36, 22));
}

// 3: the cafe Umineko by the harbour.
void cafe(QPainter& p)
{
    Rng rng(303);
    fillGradient(p, kFrame, {{0, QColor(214, 170, 120)}, {1, QColor(160, 110, 70)}});
    const QRectF window(60, 60, 480, 180);
    fillGradient(p, window, {{0, kDaySky}, {0.5, kPaleSky}});
    drawClouds(p, QRectF(60, 70, 480, 50), 3, QColor(255, 255, 255, 200), rng);
    drawSea(p, QRectF(60, 170, 480, 70), kSeaLight, kSea, kWhite, rng);
    drawLighthouse(p, QPointF(480, 172), 60, false);
    p.setPen(QPen(QColor(110, 70, 44), 10));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    p.drawLine(QPointF(220, 60), QPointF(220, 240));
    p.drawLine(QPointF(380, 60), QPointF(380, 240));
    // Hanging lamps.
    for (double x : {120.0, 300.0, 480.0}) {
        p.setPen(QPen(QColor(60, 40, 30), 2));
        p.drawLine(QPointF(x, 0), QPointF(x, 30));
        drawGlow(p, QPointF(x, 40), 60, kLamp, 120);
        p.setPen(QPen(QColor(60, 40, 30), 1));
        p.setBrush(kLampDeep);
        QPainterPath shade;
        // The curve's top lies halfway between its ends at 44 and its control point at 16, that is
        // at 30, just where the cord ends. The glow comes earlier so that the shade covers it.
        shade.moveTo(x - 18, 44);
        shade.quadTo(x, 16, x + 18, 44);
        shade.closeSubpath();
        p.drawPath(shade);
    }
    // Counter with cups, and a plant.
    p.setPen(QPen(kWoodDark, 2));
    p.setBrush(QColor(120, 76, 46));
    p.drawRect(QRectF(-2, 300, 604, 110));
    p.setBrush(QColor(190, 130, 80));
    p.drawRect(QRectF(-2, 290, 604, 14));
    for (int i = 0; i < 4; ++i) {
        const double x = 100 + i * 120;
        p.setBrush(kWhite);
        p.setPen(QPen(QColor(120, 100, 90), 1.5));
        p.drawRoundedRect(QRectF(x, 268, 20, 22), 3, 3);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: 180 degrees
        // from -90 is the right half of the circle, the cup's handle.
        p.drawArc(QRectF(x + 16, 272, 10, 10), -90 * 16, 180 * 16);
    }
    p.setBrush(QColor(170, 90, 60));
    p.drawRect(QRectF(548, 250, 30, 40));
    p.setBrush(kGrassDark);
    for (int i = 0; i < 7; ++i)
        p.drawEllipse(QPointF(563 + (i - 3) * 7, 236 - (i % 3) * 10), 10, 16);
}

// Shared by the day and the night picture of the cape, so a change of outline shows in both.
// Blades are scattered over the box around the cape, and the clip cuts off those that would stand
// on the sea; restore then drops the clip.
void paintCapeGround(QPainter& p, const QColor& grass, const QColor& dark, Rng& rng)
{
    QPainterPath cape;
    cape.moveTo(180, 400);
    cape.cubicTo(240, 300, 320, 250, 420, 240);
    cape.lineTo(600, 236);
    cape.lineTo(600, 400);
    cape.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 240, 0, 400);
    g.setColorAt(0, grass);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.drawPath(cape);
    p.setClipPath(cape);
    for (int i = 0; i < 260; ++i) {
        const QPointF at(rng.range(180, 600), rng.range(236, 400));
        p.setPen(QPen(i % 2 ? dark : grass.lighter(120), 1));
        p.drawLine(at, at + QPointF(rng.range(-2, 2), -rng.range(3, 7)));
    }
    p.restore();
}

// 4: the lighthouse on the cape, by day.
void capeDay(QPainter& p)
{
    Rng rng(404);
    fillGradient(p, kFrame, {{0, QColor(96, 160, 220)}, {0.6, kPaleSky}});
    drawClouds(p, QRectF(0, 40, 600, 120), 5, QColor(255, 255, 255, 220), rng);
    drawSea(p, QRectF(0, 250, 600, 150), QColor(90, 160, 206), kSeaDeep, kWhite, rng);
    paintCapeGround(p, kGrass, kGrassDark, rng);
    drawLighthouse(p, QPointF(470, 250), 200, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 220, 214));
    p.drawRect(QRectF(400, 236, 140, 16));
    p.setBrush(QColor(214, 196, 150));
    QPainterPath path;
    path.moveTo(300, 400);
    path.cubicTo(360, 330, 420, 280, 450, 252);
    path.lineTo(470, 252);
    path.cubicTo(450, 290, 420, 340, 380, 400);
    path.closeSubpath();
    p.drawPath(path);
    drawGull(p, QPointF(160, 120), 10, QColor(70, 80, 100));
    drawGull(p, QPointF(200, 150), 7, QColor(70, 80, 100));
}

// 5: the slope to the cape with the old red postbox.
void capeRoad(QPainter& p)
{
    Rng rng(505);
    fillGradient(p, kFrame, {{0, QColor(110, 170, 224)}, {0.5, kPaleSky}});
    drawClouds(p, QRectF(0, 30, 600, 80), 4, QColor(255, 255, 255, 220), rng);
    drawSea(p, QRectF(0, 180, 600, 60), kSeaLight, kSea, kWhite, rng);
    // Grass bank and the road rising to the right.
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    QPainterPath bank;
    bank.moveTo(0, 240);
    bank.cubicTo(200, 230, 400, 170, 600, 150);
    bank.lineTo(600, 400);
    bank.lineTo(0, 400);
    bank.closeSubpath();
    p.drawPath(bank);
    QPainterPath road;
    road.moveTo(0, 330);
    road.cubicTo(200, 310, 420, 220, 600, 200);
    road.lineTo(600, 260);
    road.cubicTo(420, 290, 200, 380, 0, 400);
    road.closeSubpath();
    p.setBrush(QColor(184, 176, 160));
    p.drawPath(road);
    // Stone wall along the road.
    p.setPen(QPen(QColor(110, 104, 96), 1));
    for (int i = 0; i < 14; ++i) {
        // A straight row of stones stands in for the road's curved upper edge: each is 44 further
        // right and 9.5 higher, from 318 at the left to 194.5 at x = 572. They are 42 wide, which
        // leaves gaps of 2.
        const double x = i * 44.0;
        const double y = 318 - i * 9.5;
        p.setBrush(QColor(160 + rng.below(30), 156 + rng.below(20), 146));
        p.drawRoundedRect(QRectF(x, y - 22, 42, 22), 4, 4);
    }
    // The postbox: a round red pillar with a cap.
    const double bx = 505;
    const double by = 250;
    p.setPen(QPen(QColor(70, 20, 20), 2));
    p.setBrush(QColor(90, 80, 80));
    p.drawRect(QRectF(bx - 12, by, 24, 26));
    // Both ends have y 0, so the shade runs only across. The cap uses the same brush and is 4
    // wider on each side, where the gradient's end colours simply continue.
    QLinearGradient red(bx - 26, 0, bx + 26, 0);
    red.setColorAt(0, QColor(226, 80, 70));
    red.setColorAt(1, QColor(150, 30, 30));
    p.setBrush(red);
    p.drawRoundedRect(QRectF(bx - 26, by - 110, 52, 112), 8, 8);
    p.drawEllipse(QRectF(bx - 30, by - 124, 60, 24));
    p.setBrush(QColor(40, 20, 20));
    p.drawRect(QRectF(bx - 16, by - 88, 32, 6));
    p.setBrush(kWhite);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(bx - 12, by - 66, 24, 18));
    p.setPen(kPostRed);
    QFont f("IPAGothic");
    f.setPixelSize(15);
    p.setFont(f);
    p.drawText(QRectF(bx - 12, by - 66, 24, 18), Qt::AlignCenter, QStringLiteral("〒"));
    // Flowers in the grass.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const QPointF at(rng.range(0, 600), rng.range(330, 400));
        // Keeps the flowers below a line that roughly follows the road's lower edge: at x = 100 a
        // flower needs a y of at least 380, at x = 300 at least 340. A rejected one isn't
        // replaced, so fewer than 60 may appear.
        if (at.y() < 400 - at.x() * 0.2)
            continue;
        p.setBrush(i % 3 ? QColor(255, 240, 120) : kWhite);
        p.drawEllipse(at, 2.2, 2.2);
    }
}

// 6: the keeper's room inside the lighthouse.
void lighthouseRoom(QPainter& p)
{
    Rng rng(606);
    fillGradient(p, kFrame, {{0, QColor(150, 150, 160)}, {1, QColor(100, 100, 116)}});
    // Curved stone wall: shaded columns and courses.
    for (int x = 0; x < 600; x += 3) {
        // Shade grows with the square of the distance from the middle, which makes a flat wall
        // look round: alpha is 90 at x = 0, 22 at x = 150 and 0 at x = 300.
        const double d = (x - 300) / 300.0;
        p.fillRect(QRectF(x, 0, 3, 300), QColor(0, 0, 20, static_cast<int>(90 * d * d)));
    }
    p.setPen(QPen(QColor(90, 90, 104, 140), 1));
    for (int y = 20; y < 300; y += 26)
        p.drawLine(QPointF(0, y), QPointF(600, y));
    // Round window with the evening sea.
    const QPointF c(300, 120);
    QPainterPath win;
    win.addEllipse(c, 70, 70);
    p.save();
    // The view is painted as a square and clipped to the round window. The clip must be gone
    // before the frame is drawn, or it would cut off the outer half of the 10-pixel pen.
    p.setClipPath(win);
    // The stops at 0.55 and 0.56 lie 1.4 pixels apart in the 140-pixel square, so sky and sea meet
    // at a hard horizon instead of blending.
    fillGradient(p, QRectF(230, 50, 140, 140),
                 {{0, kDuskSky}, {0.55, kSunset}, {0.56, kSea}, {1, kSeaDeep}});
    p.restore();
    p.setPen(QPen(QColor(70, 60, 50), 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 70, 70);
    p.setPen(QPen(QColor(70, 60, 50), 4));
    p.drawLine(QPointF(230, 120), QPointF(370, 120));
    p.drawLine(QPointF(300, 50), QPointF(300, 190));
    // Wooden floor.
    fillGradient(p, QRectF(0, 300, 600, 100), {{0, QColor(140, 96, 62)}, {1, QColor(96, 62, 40)}});
    p.setPen(QPen(QColor(80, 52, 34), 1));
    // The boards are 60 apart at the front and, by the factor 0.4, 24 apart at the wall. The first
    // starts far outside the picture, at -300, because its back end is already at 60.
    for (int x = -300; x < 900; x += 60)
        p.drawLine(QPointF(300 + (x - 300) * 0.4, 300), QPointF(x, 400));
    // Spiral stair on the left, a desk with an oil lamp on the right.
    p.setPen(QPen(QColor(40, 40, 50), 2));
    for (int i = 0; i < 9; ++i) {
        const double y = 300 - i * 34;
        p.setBrush(QColor(70, 70, 84));
        p.drawRect(QRectF(20 + (i % 2) * 30, y - 8, 90, 8));
    }
    p.drawLine(QPointF(80, 0), QPointF(80, 300));
    p.setBrush(kWood);
    p.setPen(QPen(kWoodDark, 2));
    p.drawRect(QRectF(430, 250, 150, 16));
    p.drawRect(QRectF(440, 266, 10, 60));
    p.drawRect(QRectF(560, 266, 10, 60));
    drawGlow(p, QPointF(480, 218), 80, kLamp, 150);
    p.setBrush(QColor(200, 160, 60));
    p.drawRect(QRectF(470, 238, 20, 12));
    p.setBrush(QColor(255, 240, 200, 200));
    p.drawEllipse(QRectF(468, 206, 24, 32));
    // A framed photograph on the desk.
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(526, 220, 34, 30));
    p.setBrush(QColor(210, 190, 150));
    p.drawRect(QRectF(530, 224, 26, 22));
    (void)rng;
}

// 7: the shopping street at night, lanterns strung for the festival.
void nightStreet(QPainter& p)
{
    Rng rng(707);
    fillGradient(p, kFrame, {{0, kNightSky}, {0.5, kDuskSky}});
    drawStars(p, QRectF(0, 0, 600, 120), 80, rng);
    // Road to a vanishing point.
    QPainterPath road;
    road.moveTo(270, 200);
    road.lineTo(330, 200);
    road.lineTo(600, 400);
    road.lineTo(0, 400);
    road.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 44, 62));
    p.drawPath(road);
    // Shop fronts on both sides.
    for (int side = 0; side < 2; ++side) {
        // Farthest first, so the nearer fronts cover them.
        for (int i = 4; i >= 0; --i) {
            const double t = i / 5.0;
            // near runs from 0.2 for the farthest front to 1 for the nearest and sets both size
            // and foot: at 0.2 a front is 40 wide, 96 high and stands at 240; at 1 it is 136 wide,
            // 280 high and stands at 400.
            const double near = 1.0 - t;
            const double xOuter = side == 0 ? -40 + t * 290 : 640 - t * 290;
            const double w = 120 * near + 16;
            const double h = 230 * near + 50;
            const double base = 200 + 200 * near;
            // On the right xOuter is the right-hand edge, so the width comes off to get the left
            // one: the nearest front spans 504 to 640, the mirror of -40 to 96.
            const double x = side == 0 ? xOuter : xOuter - w;
            const QRectF front(x, base - h, w, h);
            p.setPen(QPen(QColor(14, 14, 30), 1));
            p.setBrush(QColor(50 + i * 4, 46 + i * 4, 70 + i * 4));
            p.drawRect(front);
            const QRectF shop(x + w * 0.12, base - h * 0.45, w * 0.76, h * 0.38);
            p.setBrush(i % 2 ? kLamp : QColor(250, 190, 120));
            p.drawRect(shop);
            drawGlow(p, shop.center(), w * 0.7, kLamp, 70);
            p.setBrush(i % 2 ? QColor(170, 60, 60) : QColor(60, 90, 140));
            p.drawRect(QRectF(x + w * 0.08, base - h * 0.62, w * 0.84, h * 0.1));
        }
    }
    // A string of lanterns across the street.
    for (int i = 0; i < 9; ++i) {
        const double x = 40 + i * 65;
        // Adding the sine makes the string sag, since y grows downwards: 70 at both ends, 88 at
        // the middle lantern.
        const double y = 70 + 18 * std::sin((i / 8.0) * M_PI);
        drawLantern(p, QPointF(x, y), 9);
    }
    p.setPen(QPen(QColor(20, 20, 30), 1));
    // Nine lanterns need eight pieces of cord. Each follows the same sag 10 pixels higher and ends
    // where the next begins, so the spacing of 65 and the depth of 18 must match the loop above.
    for (int i = 0; i < 8; ++i) {
        const double x0 = 40 + i * 65;
        const double x1 = x0 + 65;
        p.drawLine(QPointF(x0, 60 + 18 * std::sin((i / 8.0) * M_PI)),
                   QPointF(x1, 60 + 18 * std::sin(((i + 1) / 8.0) * M_PI)));
    }
    // Street lamps.
    for (double x : {150.0, 450.0}) {
        p.setPen(QPen(QColor(20, 20, 30), 4));
        p.drawLine(QPointF(x, 380), QPointF(x, 200));
        drawGlow(p, QPointF(x, 196), 70, kLamp, 150);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 246, 210));
        p.drawEllipse(QPointF(x, 196), 8, 8);
    }
}

// 8: the harbour in the rain.
void harbourRain(QPainter& p)
{
    Rng rng(808);
    fillGradient(p, kFrame, {{0, QColor(110, 120, 136)}, {0.55, QColor(160, 168, 178)}});
    drawClouds(p, QRectF(0, 20, 600, 120), 8, QColor(130, 136, 150, 200), rng);
    drawHills(p, 230, 60, QColor(120, 130, 140), rng);
    drawSea(p, QRectF(0, 220, 600, 180), QColor(100, 120, 140), QColor(50, 66, 90),
            QColor(190, 200, 210), rng);
    drawHouses(p, -10, 230, 250, 1.0, false, rng);
    // This wash dims only what is already painted; the quay, pier and boat come after it and stand
    // out. The later wash over the whole frame mutes them too, and the rain follows that one so
    // that its streaks aren't dulled.
    p.fillRect(QRectF(0, 250, 600, 150), QColor(60, 70, 90, 90));
    p.fillRect(QRectF(0, 300, 240, 100), QColor(120, 122, 130));
    paintPier(p, 240, 600, 320, false);
    paintBoat(p, QPointF(380, 300), 1.0, QColor(70, 90, 120));
    drawLighthouse(p, QPointF(560, 228), 52, false);
    p.fillRect(kFrame, QColor(120, 130, 150, 70));
    drawRainStreaks(p, kFrame, 500, QColor(230, 236, 246), rng, true);
    p.setPen(QPen(QColor(220, 226, 236, 120), 1));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 14; ++i)
        p.drawEllipse(QPointF(rng.range(0, 230), rng.range(320, 396)), rng.range(6, 14), 2.5);
}

// 9: the beach at sunset.
void beachSunset(QPainter& p)
{
    Rng rng(909);
    fillGradient(
        p, kFrame,
        {{0, QColor(70, 60, 130)}, {0.35, QColor(210, 120, 140)}, {0.58, QColor(252, 190, 120)}});
    drawGlow(p, QPointF(260, 232), 120, QColor(255, 220, 150), 200);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 180));
    // The disc spans 200 to 252, and the sea painted later from 232 overlaps its lower 20 pixels,
    // so the sun looks partly set.
    p.drawEllipse(QPointF(260, 226), 26, 26);
    drawClouds(p, QRectF(0, 60, 600, 90), 5, QColor(240, 150, 150, 160), rng);
    drawSea(p, QRectF(0, 232, 600, 100), QColor(190, 120, 120), QColor(70, 60, 110),
            QColor(255, 210, 150), rng);
    // A road of light on the water.
    for (int i = 0; i < 40; ++i) {
        const double y = 236 + i * 2.4;
        // Streaks widen towards the viewer, from 10 at the first to between about 47 and 85 at the
        // last. The lowest lies at 329.6, past the shoreline, and the sand painted next covers it.
        const double w = 10 + i * 1.6 * rng.range(0.6, 1.2);
        p.fillRect(QRectF(260 - w / 2 + rng.range(-6, 6), y, w, 1.4), QColor(255, 220, 160, 150));
    }
    QPainterPath sand;
    sand.moveTo(0, 320);
    sand.cubicTo(200, 310, 400, 330, 600, 316);
    sand.lineTo(600, 400);
    sand.lineTo(0, 400);
    sand.closeSubpath();
    QLinearGradient g(0, 316, 0, 400);
    g.setColorAt(0, QColor(226, 170, 130));
    g.setColorAt(1, QColor(170, 110, 100));
    p.setBrush(g);
    p.drawPath(sand);
    // The cape and its lighthouse as a silhouette.
    p.setBrush(QColor(60, 44, 70));
    QPainterPath cape;
    cape.moveTo(460, 236);
    cape.cubicTo(500, 212, 540, 206, 600, 204);
    cape.lineTo(600, 240);
    cape.closeSubpath();
    p.drawPath(cape);
    p.fillRect(QRectF(552, 150, 10, 56), QColor(60, 44, 70));
    p.fillRect(QRectF(548, 144, 18, 8), QColor(60, 44, 70));
    drawGull(p, QPointF(120, 120), 8, QColor(80, 50, 80));
}

} // namespace

// The seed sets the scatter of stars, lights and grass. The beams are given no random numbers, so
// one seed yields the same night with and without them.
void paintNightCape(QPainter& p, bool beams, int seed)
{
    Rng rng(seed);
    fillGradient(p, kFrame, {{0, QColor(10, 16, 44)}, {0.62, QColor(40, 50, 100)}});
    drawStars(p, QRectF(0, 0, 600, 230), 160, rng);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 246, 220));
    p.drawEllipse(QPointF(110, 70), 18, 18);
    drawGlow(p, QPointF(110, 70), 60, QColor(250, 246, 220), 60);
    drawSea(p, QRectF(0, 250, 600, 150), QColor(30, 44, 90), QColor(8, 14, 40),
            QColor(200, 210, 255), rng);
    // Far harbour lights.
    for (int i = 0; i < 30; ++i) {
        const QPointF at(rng.range(0, 180), rng.range(240, 252));
        drawGlow(p, at, 5, kLamp, 200);
    }
    paintCapeGround(p, QColor(30, 50, 50), QColor(10, 20, 24), rng);
    // Repeats the 250 and the 200 given to drawLighthouse below and must change with them: 250 -
    // 200 + 20 = 70. The tower is painted after the beams and so covers their start.
    const QPointF lamp(470, 250 - 200 + 200 * 0.1);
    if (beams) {
        drawBeam(p, lamp, 172, 520, 14, 150);
        drawBeam(p, lamp, 20, 220, 10, 90);
    }
    drawLighthouse(p, QPointF(470, 250), 200, true);
}

QImage paintBackground(int number)
{
    QImage image(600, 400, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Filling it first means that a number outside 1 to 10
    // gives a plain black picture.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (number) {
    case 1:
        harbourMorning(p);
        break;
    case 2:
        postOffice(p);
        break;
    case 3:
        cafe(p);
        break;
    case 4:
        capeDay(p);
        break;
    case 5:
        capeRoad(p);
        break;
    case 6:
        lighthouseRoom(p);
        break;
    case 7:
        nightStreet(p);
        break;
    case 8:
        harbourRain(p);
        break;
    case 9:
        beachSunset(p);
        break;
    case 10:
        paintNightCape(p, false, 1010);
        break;
    default:
        break;
    }
    return image;
}

} // namespace gamegen
