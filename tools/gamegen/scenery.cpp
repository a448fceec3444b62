/*
 * Paints the pieces of a landscape, from sky gradients, sea and hills to houses, a lighthouse and
 * weather, straight onto the caller's painter. Y grows downwards, so heights are subtracted from a
 * base line, and later calls cover earlier ones. Functions that change pen, brush or clip put them
 * back before returning. Those that scatter things draw from the caller's Rng and advance it, so
 * adding, dropping or reordering a draw changes everything painted after it from the same
 * generator.
 */
#include "scenery.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace gamegen {

// The gradient runs straight down the area: stop 0 is its top edge and stop 1 its bottom.
void fillGradient(QPainter& p, const QRectF& area,
                  std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    p.fillRect(area, g);
}

void drawStars(QPainter& p, const QRectF& area, int count, Rng& rng)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.range(area.left(), area.right()),
                         rng.range(area.top(), area.bottom()));
        // About 15 in 100 stars get the double radius; the alpha below runs from 120 to 249.
        const double r = rng.unit() < 0.15 ? 1.6 : 0.8;
        p.setBrush(QColor(255, 250, 230, 120 + rng.below(130)));
        p.drawEllipse(at, r, r);
    }
    p.restore();
}

// Each cloud is six overlapping puffs on a flat rounded bar. The area bounds only the cloud
// centres, so puffs and bars can reach past its edges.
void drawClouds(QPainter& p, const QRectF& area, int count, const QColor& colour, Rng& rng)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double cx = rng.range(area.left(), area.right());
        const double cy = rng.range(area.top(), area.bottom());
        const double w = rng.range(60, 140);
        QColor c = colour;
        for (int k = 0; k < 6; ++k) {
            // The integer division k / 2 fades the puffs in pairs from left to right: a colour
            // alpha of 180 gives 180, 180, 150, 150, 120, 120.
            c.setAlpha(colour.alpha() * (6 - k / 2) / 6);
            p.setBrush(c);
            const double dx = (k - 2.5) * w / 7.0;
            // Puffs are largest in the middle: for w = 100 the radius is 18 at k = 2 and 3 but 10
            // at k = 0 and 5.
            const double r = w / 5.0 * (1.0 - std::abs(k - 2.5) / 5.0);
            p.drawEllipse(QPointF(cx + dx, cy - r * 0.3), r * 1.2, r * 0.8);
        }
        c.setAlpha(colour.alpha());
        p.setBrush(c);
        p.drawRoundedRect(QRectF(cx - w / 2, cy - 4, w, 10), 5, 5);
    }
    p.restore();
}

void drawSea(QPainter& p, const QRectF& area, const QColor& top, const QColor& bottom,
             const QColor& glint, Rng& rng)
{
    fillGradient(p, area, {{0.0, top}, {1.0, bottom}});
    p.save();
    // Glints may start 10 units left of the area or run past its right edge; the clip trims both.
    p.setClipRect(area);
    const int rows = static_cast<int>(area.height() / 5);
    for (int i = 0; i < rows * 6; ++i) {
        const double t = rng.unit();
        // Squaring t crowds the glints towards the top edge, and t also sets length and thickness,
        // which gives depth. At t = 0.5 a glint lies a quarter of the way down, is 4 to 17 long
        // and has a 1.5 pen.
        const double y = area.top() + t * t * area.height();
        const double len = 4 + 26 * t * rng.unit();
        const double x = rng.range(area.left() - 10, area.right());
        QColor c = glint;
        c.setAlpha(40 + rng.below(90));
        p.setPen(QPen(c, 0.8 + 1.4 * t));
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    p.restore();
}

void drawHills(QPainter& p, double baseY, double height, const QColor& colour, Rng& rng,
               double width)
{
    QPainterPath path;
    path.moveTo(0, baseY);
    double x = 0;
    double y = baseY - height * rng.range(0.3, 0.8);
    path.lineTo(0, y);
    while (x < width) {
        const double nx = x + rng.range(60, 140);
        const double ny = baseY - height * rng.range(0.3, 1.0);
        // Both control points lie level with their own end of the segment, so the curve is flat at
        // every joint and the ridge has no kinks.
        path.cubicTo(x + (nx - x) * 0.4, y, x + (nx - x) * 0.6, ny, nx, ny);
        x = nx;
        y = ny;
    }
    // The last ridge point is at or beyond width, so this closing line slants back outside the
    // picture and leaves no gap at the right edge.
    path.lineTo(width, baseY);
    path.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

// Builds the row from left to right until x reaches right, so the last house can stick out past
// it. The scale must be above zero, because the step to the next house is multiplied by it and the
// loop would otherwise never end.
void drawHouses(QPainter& p, double left, double right, double baseY, double scale, bool night,
                Rng& rng)
{
    static const QColor walls[] = {
        {236, 226, 204}, {214, 222, 230}, {238, 214, 196}, {222, 232, 214}, {246, 240, 226}};
    static const QColor roofs[] = {
        {70, 96, 140}, {170, 84, 64}, {60, 70, 84}, {120, 80, 60}, {84, 120, 128}};
    p.save();
    double x = left;
    while (x < right) {
        const double w = rng.range(34, 58) * scale;
        const double h = rng.range(26, 44) * scale;
        QColor wall = walls[rng.below(5)];
        QColor roof = roofs[rng.below(5)];
        if (night) {
            wall = wall.darker(330);
            roof = roof.darker(260);
        }
        p.setPen(QPen(night ? QColor(10, 12, 30) : QColor(90, 80, 80), 1));
        p.setBrush(wall);
        p.drawRect(QRectF(x, baseY - h, w, h));
        QPainterPath r;
        r.moveTo(x - 4 * scale, baseY - h);
        r.lineTo(x + w / 2, baseY - h - 16 * scale);
        r.lineTo(x + w + 4 * scale, baseY - h);
        r.closeSubpath();
        p.setBrush(roof);
        p.drawPath(r);
        const int windows = w > 44 * scale ? 2 : 1;
        for (int i = 0; i < windows; ++i) {
            // Spaces the window centres evenly: a 48 wide house at scale 1 has them at 16 and 32,
            // and taking off half the window width puts the left edges at 11 and 27.
            const double wx = x + w * (i + 1) / (windows + 1) - 5 * scale;
            // Only night houses take a random number per window, so the same seed gives different
            // rows by day and by night after the first house.
            const bool lit = night ? rng.unit() < 0.7 : false;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? palette::kLamp : (night ? QColor(30, 34, 60) : QColor(120, 150, 180)));
            p.drawRect(QRectF(wx, baseY - h * 0.7, 10 * scale, 9 * scale));
            if (lit)
                drawGlow(p, QPointF(wx + 5 * scale, baseY - h * 0.7 + 4 * scale), 14 * scale,
                         palette::kLamp, 60);
        }
        x += w + rng.range(2, 10) * scale;
    }
    p.restore();
}

// The base is the middle of the tower's foot and all main parts are fractions of the height, so it
// scales as a whole. Lit also switches to the dark night colours, not just the lamp.
void drawLighthouse(QPainter& p, const QPointF& base, double height, bool lit)
{
    p.save();
    const double bw = height * 0.22;
    const double tw = height * 0.14;
    const double top = base.y() - height;
    const QColor outline(60, 50, 60);
    // Tower: white with red bands, tapering upwards.
    QPainterPath tower;
    tower.moveTo(base.x() - bw / 2, base.y());
    tower.lineTo(base.x() - tw / 2, top + height * 0.16);
    tower.lineTo(base.x() + tw / 2, top + height * 0.16);
    tower.lineTo(base.x() + bw / 2, base.y());
    tower.closeSubpath();
    QLinearGradient side(base.x() - bw / 2, 0, base.x() + bw / 2, 0);
    side.setColorAt(0, lit ? QColor(150, 150, 176) : QColor(255, 255, 250));
    side.setColorAt(1, lit ? QColor(80, 84, 120) : QColor(196, 196, 206));
    p.setPen(QPen(outline, 1.2));
    p.setBrush(side);
    p.drawPath(tower);
    // The bands are plain rectangles twice as wide as the foot; clipping to the tower cuts them to
    // its slanting sides.
    p.setClipPath(tower);
    for (int band = 0; band < 2; ++band) {
        const double y0 = base.y() - height * (0.28 + band * 0.3);
        p.fillRect(QRectF(base.x() - bw, y0, bw * 2, height * 0.1),
                   lit ? QColor(110, 40, 50) : palette::kPostRed);
    }
    // The gallery is half as wide again as the tower top, so the clip must be off before it is
    // drawn.
    p.setClipping(false);
    // Gallery, lamp room and roof.
    const double gy = top + height * 0.16;
    p.setBrush(lit ? QColor(50, 50, 70) : QColor(70, 70, 80));
    p.drawRect(QRectF(base.x() - tw * 0.75, gy - height * 0.025, tw * 1.5, height * 0.025));
    // The lamp room ends at 0.135 of the height below the peak, exactly where the gallery begins,
    // and the roof fills the 0.06 above it.
    const QRectF lamp(base.x() - tw * 0.38, top + height * 0.06, tw * 0.76, height * 0.075);
    p.setBrush(lit ? palette::kLamp : QColor(170, 200, 220));
    p.drawRect(lamp);
    QPainterPath roof;
    roof.moveTo(base.x() - tw * 0.55, lamp.top());
    roof.lineTo(base.x(), top);
    roof.lineTo(base.x() + tw * 0.55, lamp.top());
    roof.closeSubpath();
    p.setBrush(lit ? QColor(90, 30, 40) : palette::kPostRed);
    p.drawPath(roof);
    if (lit)
        drawGlow(p, lamp.center(), height * 0.25, palette::kLamp, 200);
    p.restore();
}

// Angles are in degrees, with 0 to the right and 90 straight up, which is why the sine is negated.
// The spread is the full opening: angle 0 with spread 10 has edges at -5 and 5.
void drawBeam(QPainter& p, const QPointF& origin, double angleDeg, double length, double spreadDeg,
              int alpha)
{
    const double a0 = (angleDeg - spreadDeg / 2) * M_PI / 180.0;
    const double a1 = (angleDeg + spreadDeg / 2) * M_PI / 180.0;
    QPainterPath path;
    path.moveTo(origin);
    path.lineTo(origin + QPointF(std::cos(a0), -std::sin(a0)) * length);
    path.lineTo(origin + QPointF(std::cos(a1), -std::sin(a1)) * length);
    path.closeSubpath();
    QRadialGradient g(origin, length);
    QColor c = palette::kLamp;
    c.setAlpha(alpha);
    g.setColorAt(0, c);
    // Only the alpha changes between the stops, so the light fades out without shifting in hue.
    c.setAlpha(0);
    g.setColorAt(1, c);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void drawGlow(QPainter& p, const QPointF& centre, double radius, const QColor& colour, int alpha)
{
    QRadialGradient g(centre, radius);
    QColor c = colour;
    c.setAlpha(alpha);
    g.setColorAt(0, c);
    c.setAlpha(0);
    g.setColorAt(1, c);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void drawGull(QPainter& p, const QPointF& at, double size, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(at + QPointF(-size, 0));
    // A quadratic curve rises half as far as its control point, so a gull of size 10 spans 20 and
    // its wings arch 3 above the tips.
    path.quadTo(at + QPointF(-size / 2, -size * 0.6), at);
    path.quadTo(at + QPointF(size / 2, -size * 0.6), at + QPointF(size, 0));
    p.save();
    p.setPen(QPen(colour, qMax(1.2, size / 5), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// Either mode takes four random numbers per streak, the last for alpha or for pen width, so
// switching antialiased keeps the same positions for the same seed.
void drawRainStreaks(QPainter& p, const QRectF& area, int count, const QColor& colour, Rng& rng,
                     bool antialiased)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    for (int i = 0; i < count; ++i) {
        // Streaks lean left as they fall, so starts reach beyond the right and top edges to keep
        // those sides covered. Nothing is clipped here.
        const double x = rng.range(area.left(), area.right() + 40);
        const double y = rng.range(area.top() - 20, area.bottom());
        const double len = rng.range(10, 26);
        QColor c = colour;
        if (antialiased)
            c.setAlpha(60 + rng.below(100));
        p.setPen(QPen(c, antialiased ? 1.0 : 1.0 + rng.below(2)));
        p.drawLine(QPointF(x, y), QPointF(x - len * 0.25, y + len));
    }
    p.restore();
}

void drawLantern(QPainter& p, const QPointF& centre, double size)
{
    // The glow goes first so that the body covers its bright centre.
    drawGlow(p, centre, size * 2.2, palette::kLampDeep, 110);
    p.save();
    QRadialGradient g(centre, size);
    g.setColorAt(0, QColor(255, 236, 170));
    g.setColorAt(1, QColor(226, 92, 60));
    p.setPen(QPen(QColor(90, 30, 30), 0.8));
    p.setBrush(g);
    p.drawEllipse(centre, size * 0.8, size);
    p.setBrush(QColor(40, 30, 30));
    // Each cap overlaps the body by 1 unit, leaving no gap: at size 10 they span -12 to -9 and 9
    // to 12 around the centre.
    p.drawRect(QRectF(centre.x() - size * 0.4, centre.y() - size - 2, size * 0.8, 3));
    p.drawRect(QRectF(centre.x() - size * 0.4, centre.y() + size - 1, size * 0.8, 3));
    p.restore();
}

} // namespace gamegen
