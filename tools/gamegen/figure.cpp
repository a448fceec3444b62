/*
 * Paints a standing character from a FigureSpec, and a cat with fixed colours, as outlined vector
 * shapes. Both use one coordinate space with x 100 as the middle and the lower edge near y 402;
 * scaling and placing are left to the caller's painter transform. A figure is built in layers:
 * hair behind the head, neck, clothes, ears and head, face, then front hair and headgear. Each
 * helper counts on later layers to hide its rough edges, so neither the order nor a shared
 * coordinate can change alone. Helpers set pen and brush as they need them and don't put them
 * back.
 */
#include "figure.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace gamegen {

namespace {

const QColor kOutline(46, 34, 44);

// Round joins keep the sharp points of hair and collars from growing long mitred spikes, and round
// caps close off open strokes softly.
QPen outlinePen(double width = 2.4)
{
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Fills and outlines in one call, so a shape painted later hides the outline of what it covers.
// Pen and brush stay set afterwards, so a caller that draws directly next has to set its own.
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, double pen = 2.4)
{
    p.setPen(outlinePen(pen));
    p.setBrush(fill);
    p.drawPath(path);
}

// Symmetrical about x 100, from 58 to 142, with the chin at y 156. The top curve has its control
// points at y 44 but only reaches 0.25 * 96 + 0.75 * 44 = 57, which is the real crown height that
// hair and hats have to cover. The path ends on its starting point, so the outline is whole
// without closeSubpath.
QPainterPath headPath()
{
    QPainterPath path;
    path.moveTo(58, 96);
    path.cubicTo(58, 140, 80, 154, 100, 156);
    path.cubicTo(120, 154, 142, 140, 142, 96);
    path.cubicTo(142, 44, 58, 44, 58, 96);
    return path;
}

// shoulder is roughly half the width of the body. With 62 the sides run from x 34 at y 204 to 28
// at the hem, mirrored to 166 and 172 on the right. The neckline, 84 to 116 at y 172, is the same
// for both widths, so collars can use fixed coordinates.
QPainterPath torsoPath(double shoulder)
{
    QPainterPath path;
    path.moveTo(84, 172);
    path.cubicTo(70, 176, 100 - shoulder, 180, 100 - shoulder - 4, 204);
    path.lineTo(100 - shoulder - 10, 402);
    path.lineTo(100 + shoulder + 10, 402);
    path.lineTo(100 + shoulder + 4, 204);
    path.cubicTo(100 + shoulder, 180, 130, 176, 116, 172);
    path.closeSubpath();
    return path;
}

// The arms aren't shapes of their own: a line on each side, inside the torso, parts the sleeve
// from the body. For a shoulder of 62 the left one runs from x 60 down to 56. It has to follow the
// torso fill, which would otherwise cover it.
void armLines(QPainter& p, double shoulder, const QColor& shade)
{
    p.setPen(QPen(shade, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(100 - shoulder + 22, 226), QPointF(100 - shoulder + 18, 360));
    p.drawLine(QPointF(100 + shoulder - 22, 226), QPointF(100 + shoulder - 18, 360));
}

// Centred at y 368, below the ends of the arm lines at y 360; for a shoulder of 62 they sit at x
// 44 and 156. Each outfit calls this itself, because its place in the order decides what may cover
// a hand.
void hands(QPainter& p, double shoulder, const QColor& skin)
{
    p.setPen(outlinePen(2));
    p.setBrush(skin);
    p.drawEllipse(QPointF(100 - shoulder + 6, 368), 12, 15);
    p.drawEllipse(QPointF(100 + shoulder - 6, 368), 12, 15);
}

// Painted before everything else, so neck, torso and head cover its middle. PostmanCap and OldMan
// have nothing behind the head and take the default.
void backHair(QPainter& p, const FigureSpec& s)
{
    QPainterPath path;
    switch (s.hairStyle) {
    case HairStyle::Ponytail:
        // The root at (128, 62) lies under the front hair, and the hair tie that frontHair paints
        // at (136, 62) hides the join. Move the two together.
        path.moveTo(128, 62);
        path.cubicTo(176, 58, 190, 120, 176, 176);
        path.cubicTo(170, 210, 150, 236, 150, 236);
        path.cubicTo(160, 200, 162, 150, 140, 104);
        path.closeSubpath();
        shape(p, path, s.hair);
        break;
    case HairStyle::LongStraight:
        // Falls to y 292, but the torso is wider than the hair below the shoulders, so what stays
        // in view is the part beside the head and neck.
        path.moveTo(56, 92);
        path.cubicTo(50, 160, 44, 230, 40, 292);
        path.lineTo(160, 292);
        path.cubicTo(156, 230, 150, 160, 144, 92);
        path.cubicTo(144, 36, 56, 36, 56, 92);
        shape(p, path, s.hair);
        break;
    case HairStyle::BobHat:
        path.moveTo(52, 96);
        path.cubicTo(46, 130, 50, 160, 62, 168);
        path.lineTo(138, 168);
        path.cubicTo(150, 160, 154, 130, 148, 96);
        path.cubicTo(148, 38, 52, 38, 52, 96);
        shape(p, path, s.hair);
        break;
    case HairStyle::GreyBun:
        p.setPen(outlinePen());
        p.setBrush(s.hair);
        // Spans y 26 to 62. The front hair starts at y 50 and covers the lower part, which leaves
        // the bun standing on top of the head.
        p.drawEllipse(QPointF(100, 44), 24, 18);
        break;
    default:
        break;
    }
}

// Works in two passes over the same enum: the first switch picks the colours for the torso and arm
// lines that all outfits share, the second adds the details on top. A new Outfit value needs a
// case in both, or its colours stay default-constructed and, since each case paints the hands, it
// has none.
void outfit(QPainter& p, const FigureSpec& s)
{
    // The sweater gets the broader build; arm lines and hands follow since they take the same
    // value.
    const double shoulder = s.outfit == Outfit::Sweater ? 72 : 62;
    QColor main;
    QColor shade;
    switch (s.outfit) {
    case Outfit::Carrier:
        main = QColor(172, 204, 236);
        shade = QColor(120, 150, 196);
        break;
    case Outfit::Apron:
        main = QColor(248, 248, 242);
        shade = QColor(196, 200, 206);
        break;
    case Outfit::Cardigan:
        main = QColor(118, 146, 92);
        shade = QColor(80, 106, 64);
        break;
    case Outfit::Sweater:
        main = QColor(44, 60, 98);
        shade = QColor(26, 36, 64);
        break;
    case Outfit::SailorDress:
        main = QColor(250, 250, 246);
        shade = QColor(200, 204, 214);
        break;
    case Outfit::Shawl:
        main = QColor(112, 62, 92);
        shade = QColor(80, 40, 64);
        break;
    }
    shape(p, torsoPath(shoulder), main);
    armLines(p, shoulder, shade);

    QPainterPath path;
    switch (s.outfit) {
    case Outfit::Carrier: {
        // Collar, tie and the leather strap of the mail bag.
        QPainterPath collar;
        collar.moveTo(84, 172);
        collar.lineTo(100, 196);
        collar.lineTo(116, 172);
        collar.lineTo(124, 186);
        collar.lineTo(100, 206);
        collar.lineTo(76, 186);
        collar.closeSubpath();
        shape(p, collar, QColor(236, 244, 252), 2);
        QPainterPath tie;
        tie.moveTo(96, 198);
        tie.lineTo(104, 198);
        tie.lineTo(108, 260);
        tie.lineTo(100, 272);
        tie.lineTo(92, 260);
        tie.closeSubpath();
        shape(p, tie, QColor(40, 56, 110), 2);
        QPainterPath strap;
        strap.moveTo(52, 196);
        strap.lineTo(66, 188);
        strap.lineTo(166, 330);
        strap.lineTo(150, 340);
        strap.closeSubpath();
        shape(p, strap, QColor(146, 92, 52), 2);
        // The hands come before the bag on purpose: the right one, x 144 to 168 and y 353 to 383,
        // disappears behind it and only the left stays in view. The bag and its flap also cover
        // the lower end of the strap.
        hands(p, shoulder, s.skin);
        QPainterPath bag;
        bag.addRoundedRect(QRectF(120, 322, 72, 70), 8, 8);
        shape(p, bag, QColor(160, 104, 60));
        QPainterPath flap;
        flap.addRoundedRect(QRectF(118, 318, 76, 30), 8, 8);
        shape(p, flap, QColor(132, 82, 46));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 70, 30));
        // Sits at y 352, just clear of the flap, which ends at y 348.
        p.drawRect(QRectF(150, 352, 14, 14));
        return;
    }
    case Outfit::Apron: {
        QPainterPath apron;
        apron.moveTo(62, 228);
        apron.lineTo(138, 228);
        apron.lineTo(146, 402);
        apron.lineTo(54, 402);
        apron.closeSubpath();
        shape(p, apron, QColor(44, 150, 142));
        p.setPen(QPen(QColor(30, 110, 104), 5));
        // The straps rise from the upper edge of the apron at y 228 to y 178, close to the
        // neckline, and lean inwards by 12 on each side.
        p.drawLine(QPointF(68, 228), QPointF(80, 178));
        p.drawLine(QPointF(132, 228), QPointF(120, 178));
        QPainterPath pocket;
        pocket.addRoundedRect(QRectF(80, 300, 40, 28), 4, 4);
        shape(p, pocket, QColor(60, 170, 160), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 220, 90));
        p.drawEllipse(QPointF(100, 250), 7, 7);
        hands(p, shoulder, s.skin);
        return;
    }
    case Outfit::Cardigan: {
        QPainterPath blouse;
        // A strip that narrows from 32 at the neck to 16 at the hem. The torso colour left on both
        // sides is what makes it look like an open cardigan.
        blouse.moveTo(84, 172);
        blouse.lineTo(116, 172);
        blouse.lineTo(108, 402);
        blouse.lineTo(92, 402);
        blouse.closeSubpath();
        shape(p, blouse, QColor(250, 248, 240), 2);
        p.setPen(outlinePen(1.5));
        p.setBrush(QColor(240, 230, 200));
        // Four buttons on the left front, at y 250, 286, 322 and 358, drifting slightly outwards
        // as they go down.
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(86 - i * 0.3, 250 + i * 36), 3.5, 3.5);
        hands(p, shoulder, s.skin);
        return;
    }
    case Outfit::Sweater: {
        p.setPen(QPen(QColor(70, 88, 130), 2.5));
        for (double x : {70.0, 100.0, 130.0}) {
            // Each pair of strokes makes a V, and the columns give a knitted pattern. The last row
            // starts at y 390 and its point reaches 398, just above the hem at 402.
            for (double y = 214; y < 400; y += 16) {
                p.drawLine(QPointF(x - 6, y), QPointF(x, y + 8));
                p.drawLine(QPointF(x + 6, y), QPointF(x, y + 8));
            }
        }
        QPainterPath neck;
        // Covers the neckline at y 172 and the lower part of the bare neck, and starts at y 160, a
        // little under the chin.
        neck.addRoundedRect(QRectF(78, 160, 44, 28), 10, 10);
        shape(p, neck, QColor(54, 72, 112));
        hands(p, shoulder, s.skin);
        return;
    }
    case Outfit::SailorDress: {
        QPainterPath collar;
        collar.moveTo(64, 186);
        collar.lineTo(84, 172);
        collar.lineTo(100, 220);
        collar.lineTo(116, 172);
        collar.lineTo(136, 186);
        collar.lineTo(140, 236);
        collar.lineTo(100, 240);
        collar.lineTo(60, 236);
        collar.closeSubpath();
        shape(p, collar, QColor(62, 92, 164));
        QPainterPath scarf;
        // Laid over the collar, whose notch ends at y 220 and whose lower edge is at y 240, so the
        // scarf seems to be tied where the two sides meet.
        scarf.moveTo(90, 224);
        scarf.lineTo(110, 224);
        scarf.lineTo(112, 270);
        scarf.lineTo(100, 260);
        scarf.lineTo(88, 270);
        scarf.closeSubpath();
        shape(p, scarf, QColor(200, 66, 30), 2);
        hands(p, shoulder, s.skin);
        return;
    }
    case Outfit::Shawl: {
        // Here the hands come first, as the shawl is the outermost layer. Its lowest points are at
        // y 330 and the hands start at y 353, so they still show beneath it.
        hands(p, shoulder, s.skin);
        QPainterPath shawl;
        shawl.moveTo(40, 206);
        shawl.cubicTo(46, 180, 80, 172, 100, 176);
        shawl.cubicTo(120, 172, 154, 180, 160, 206);
        shawl.lineTo(168, 330);
        shawl.lineTo(100, 290);
        shawl.lineTo(32, 330);
        shawl.closeSubpath();
        shape(p, shawl, QColor(176, 146, 200));
        p.setPen(QPen(QColor(140, 110, 170), 2));
        // The folds draw together on the way down: 100 apart from first to last at y 214, but 85
        // at y 290.
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(48 + i * 20, 214), QPointF(58 + i * 17, 290));
        p.setPen(outlinePen(1.5));
        p.setBrush(QColor(240, 210, 110));
        p.drawEllipse(QPointF(100, 196), 6, 6);
        return;
    }
    }
}

// w and h are radii. White, iris, pupil and highlight are stacked in that order, with iris and
// pupil set slightly low. The iris reaches 1 + 0.82 * h below the centre: for the flattest eye
// used, h 6, that is 5.92 and just stays within the white, while a lower h would let it spill out.
void eye(QPainter& p, const FigureSpec& s, double cx, double cy, double w, double h)
{
    p.setPen(outlinePen(1.6));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(cx, cy), w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(s.eyes);
    p.drawEllipse(QPointF(cx, cy + 1), w * 0.72, h * 0.82);
    p.setBrush(s.eyes.darker(220));
    p.drawEllipse(QPointF(cx, cy + 2), w * 0.36, h * 0.42);
    p.setBrush(QColor(255, 255, 255));
    // Offset to the upper left in both eyes instead of mirrored, so the light seems to come from
    // one side.
    p.drawEllipse(QPointF(cx - w * 0.3, cy - h * 0.35), w * 0.24, h * 0.2);
    // Upper lid line.
    p.setPen(QPen(kOutline, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 20 and spanning 140 gives the upper arc from 20 to 160 degrees; the arcs that start at
    // 200 elsewhere are its lower counterpart.
    p.drawArc(QRectF(cx - w - 1, cy - h - 1, 2 * w + 2, 2 * h + 2), 20 * 16, 140 * 16);
}

// The upper arc bulges upwards like a laughing eye, the lower one sags like a lowered lid. Both
// use the same box, so only the curve changes.
void closedEye(QPainter& p, double cx, double cy, bool happy)
{
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF r(cx - 9, cy - 6, 18, 12);
    if (happy)
        p.drawArc(r, 20 * 16, 140 * 16);
    else
        p.drawArc(r, 200 * 16, 140 * 16);
}

void brows(QPainter& p, const QColor& colour, double y, double tilt, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, y + tilt), QPointF(92, y - tilt));
    p.drawLine(QPointF(108, y - tilt), QPointF(128, y + tilt));
}

// Features are placed for the head from headPath and painted over it. Expression picks eyes, brows
// and mostly the mouth; age lines and glasses are independent of it and come on top.
void face(QPainter& p, const FigureSpec& s)
{
    // The old man's brows are a fixed pale colour and about twice as thick, whatever s.hair says.
    // Other styles take a darker tone of their hair.
    const QColor browColour =
        s.hairStyle == HairStyle::OldMan ? QColor(236, 236, 230) : s.hair.darker(140);
    const double browWidth = s.hairStyle == HairStyle::OldMan ? 5.5 : 2.6;
    const double ey = 112;
    // Cheeks.
    p.setPen(Qt::NoPen);
    // Pouting deepens the blush by raising its alpha from 110 to 170.
    p.setBrush(QColor(246, 160, 150, s.expression == Expression::Pout ? 170 : 110));
    p.drawEllipse(QPointF(72, 132), 9, 5);
    p.drawEllipse(QPointF(128, 132), 9, 5);

    QPainterPath mouth;
    switch (s.expression) {
    case Expression::Normal:
        eye(p, s, 82, ey, 9, 11);
        eye(p, s, 118, ey, 9, 11);
        brows(p, browColour, 92, 0, browWidth);
        p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(92, 134, 16, 6), 200 * 16, 140 * 16);
        break;
    case Expression::Smile:
        closedEye(p, 82, ey + 2, true);
        closedEye(p, 118, ey + 2, true);
        brows(p, browColour, 90, -1, browWidth);
        mouth.moveTo(88, 134);
        // A quadratic curve goes only halfway to its control point, so the open mouth reaches y
        // 143, not 152.
        mouth.quadTo(100, 152, 112, 134);
        mouth.closeSubpath();
        p.setPen(outlinePen(1.8));
        p.setBrush(QColor(160, 56, 56));
        p.drawPath(mouth);
        break;
    case Expression::Surprised:
        eye(p, s, 82, ey, 10, 13);
        eye(p, s, 118, ey, 10, 13);
        brows(p, browColour, 86, -2, browWidth);
        p.setPen(outlinePen(1.8));
        p.setBrush(QColor(150, 50, 50));
        p.drawEllipse(QPointF(100, 140), 5, 6);
        break;
    case Expression::Pout:
        eye(p, s, 82, ey + 1, 9, 9);
        eye(p, s, 118, ey + 1, 9, 9);
        brows(p, browColour, 94, 3, browWidth);
        p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(93, 140), QPointF(107, 138));
        break;
    // Stern and Gentle paint no mouth in their cases; the shared one follows after the age lines.
    case Expression::Stern:
        eye(p, s, 82, ey, 9, 6);
        eye(p, s, 118, ey, 9, 6);
        brows(p, browColour, 98, 4, browWidth);
        break;
    case Expression::Gentle:
        closedEye(p, 82, ey + 2, false);
        closedEye(p, 118, ey + 2, false);
        brows(p, browColour, 94, -2, browWidth);
        break;
    case Expression::Teary:
        eye(p, s, 82, ey, 9, 11);
        eye(p, s, 118, ey, 9, 11);
        brows(p, browColour, 92, -3, browWidth);
        p.setPen(outlinePen(1.2));
        p.setBrush(QColor(150, 200, 250));
        p.drawEllipse(QPointF(72, 128), 3, 5);
        p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(92, 132, 16, 8), 200 * 16, 140 * 16);
        break;
    }
    if (s.aged) {
        p.setPen(QPen(s.skin.darker(140), 1.4));
        // The right-hand arcs mirror the left ones: an angle a becomes 180 - a, so 120 to 240
        // turns into -60 to 60, and 160 to 250 into -70 to 20.
        p.drawArc(QRectF(62, 100, 10, 16), 120 * 16, 120 * 16);
        p.drawArc(QRectF(128, 100, 10, 16), -60 * 16, 120 * 16);
        p.drawArc(QRectF(80, 126, 10, 14), 160 * 16, 90 * 16);
        p.drawArc(QRectF(110, 126, 10, 14), -70 * 16, 90 * 16);
    }
    // The old man is left out because frontHair covers this area with beard and moustache and then
    // paints his mouth on the beard.
    if ((s.expression == Expression::Gentle || s.expression == Expression::Stern) &&
        s.hairStyle != HairStyle::OldMan) {
        p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(92, 132, 16, 8), 200 * 16, 140 * 16);
    }
    // Comes last so the frames lie over eyes, brows and age lines. The lenses are centred on the
    // eyes at (82, 112) and (118, 112), and their low alpha lets the eyes show through.
    if (s.glasses) {
        p.setPen(QPen(QColor(60, 50, 70), 2.2));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(68, 101, 28, 22), 6, 6);
        p.drawRoundedRect(QRectF(104, 101, 28, 22), 6, 6);
        p.drawLine(QPointF(96, 110), QPointF(104, 110));
    }
}

// Paints what lies over the face, headgear included. There is no default, so a new HairStyle needs
// a case here or the head stays bald in front, and one in backHair if anything should show behind.
void frontHair(QPainter& p, const FigureSpec& s)
{
    QPainterPath path;
    switch (s.hairStyle) {
    case HairStyle::PostmanCap: {
        path.moveTo(58, 110);
        path.cubicTo(54, 84, 60, 74, 70, 72);
        path.lineTo(130, 72);
        path.cubicTo(140, 74, 146, 84, 142, 110);
        path.lineTo(136, 94);
        path.lineTo(124, 96);
        path.lineTo(116, 84);
        path.lineTo(104, 96);
        path.lineTo(94, 84);
        path.lineTo(82, 96);
        path.lineTo(70, 92);
        path.closeSubpath();
        shape(p, path, s.hair);
        // The cap is stacked from crown to band to visor, each covering the edge of the one
        // before. The visor's curve dips to y 92 in the middle, so the fringe tips at y 96 still
        // peep out beneath it.
        QPainterPath crown;
        crown.moveTo(58, 80);
        crown.lineTo(46, 46);
        crown.cubicTo(80, 30, 120, 30, 154, 46);
        crown.lineTo(142, 80);
        crown.closeSubpath();
        shape(p, crown, QColor(46, 72, 134));
        QPainterPath band;
        band.addRect(QRectF(56, 66, 88, 14));
        shape(p, band, QColor(28, 40, 80), 2);
        QPainterPath visor;
        visor.moveTo(56, 80);
        visor.cubicTo(70, 96, 130, 96, 144, 80);
        visor.closeSubpath();
        shape(p, visor, QColor(24, 28, 44), 2);
        p.setPen(outlinePen(1.4));
        p.setBrush(QColor(236, 196, 80));
        p.drawEllipse(QPointF(100, 54), 8, 8);
        return;
    }
    case HairStyle::Ponytail:
        path.moveTo(56, 118);
        path.cubicTo(48, 60, 80, 44, 104, 46);
        path.cubicTo(136, 46, 152, 70, 144, 118);
        path.lineTo(136, 96);
        path.lineTo(126, 100);
        path.lineTo(118, 82);
        path.lineTo(104, 96);
        path.lineTo(92, 80);
        path.lineTo(82, 98);
        path.lineTo(68, 90);
        path.closeSubpath();
        shape(p, path, s.hair);
        // The tie is painted after the hair, since it has to cover the place where the tail from
        // backHair starts.
        p.setPen(outlinePen(1.6));
        p.setBrush(QColor(226, 96, 40));
        p.drawEllipse(QPointF(136, 62), 8, 6);
        return;
    case HairStyle::LongStraight:
        // One outline for both sides: it goes down the outside to y 170, back up along the face
        // and to the parting at (100, 58). The strands run on from the hair painted in backHair.
        path.moveTo(58, 170);
        path.cubicTo(50, 110, 52, 50, 100, 46);
        path.cubicTo(148, 50, 150, 110, 142, 170);
        path.lineTo(134, 170);
        path.cubicTo(138, 130, 136, 104, 132, 90);
        path.lineTo(104, 86);
        path.lineTo(100, 58);
        path.lineTo(96, 86);
        path.lineTo(68, 90);
        path.cubicTo(64, 104, 62, 130, 66, 170);
        path.closeSubpath();
        shape(p, path, s.hair);
        return;
    case HairStyle::OldMan: {
        // Beard and moustache first, then the white tufts at the sides.
        QPainterPath beard;
        // The upper edge sags from y 116 at the cheeks to 138 in the middle, which leaves the face
        // free, and the tip hangs to y 190 over neck and collar.
        beard.moveTo(62, 116);
        beard.cubicTo(62, 170, 84, 188, 100, 190);
        beard.cubicTo(116, 188, 138, 170, 138, 116);
        beard.cubicTo(130, 132, 120, 138, 100, 138);
        beard.cubicTo(80, 138, 70, 132, 62, 116);
        shape(p, beard, s.hair);
        QPainterPath moustache;
        moustache.moveTo(84, 138);
        moustache.cubicTo(90, 128, 110, 128, 116, 138);
        moustache.cubicTo(108, 134, 92, 134, 84, 138);
        shape(p, moustache, s.hair, 1.6);
        p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
        // His mouth, for every expression: a short line on the beard that has to follow the
        // beard's fill.
        p.drawLine(QPointF(94, 146), QPointF(106, 146));
        QPainterPath left;
        // The tufts stop at the temples, so the skin of the head shows between them; a single arc
        // in the hair colour above is all there is on top.
        left.moveTo(58, 112);
        left.cubicTo(50, 90, 54, 66, 70, 58);
        left.cubicTo(66, 76, 68, 92, 66, 104);
        left.closeSubpath();
        shape(p, left, s.hair);
        QPainterPath right;
        right.moveTo(142, 112);
        right.cubicTo(150, 90, 146, 66, 130, 58);
        right.cubicTo(134, 76, 132, 92, 134, 104);
        right.closeSubpath();
        shape(p, right, s.hair);
        p.setPen(QPen(s.hair, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(78, 48, 44, 20), 20 * 16, 140 * 16);
        return;
    }
    case HairStyle::BobHat: {
        path.moveTo(58, 110);
        path.cubicTo(56, 80, 66, 66, 100, 64);
        path.cubicTo(134, 66, 144, 80, 142, 110);
        path.lineTo(138, 92);
        path.lineTo(62, 92);
        path.closeSubpath();
        shape(p, path, s.hair);
        QPainterPath brim;
        // Spans y 51 to 81, so of the fringe, which ends at y 92, a narrow strip stays visible
        // below the hat.
        brim.addEllipse(QPointF(100, 66), 80, 15);
        shape(p, brim, QColor(232, 204, 132));
        QPainterPath crown;
        crown.moveTo(64, 66);
        // Painted over the brim so that it hides the far half, and the near half seems to pass in
        // front. The dome reaches y 33, though its control points lie at 22. The ribbon goes on
        // afterwards, just above the crown's base at y 66.
        crown.cubicTo(64, 22, 136, 22, 136, 66);
        crown.closeSubpath();
        shape(p, crown, QColor(238, 214, 146));
        QPainterPath ribbon;
        ribbon.addRect(QRectF(65, 52, 70, 10));
        shape(p, ribbon, QColor(200, 66, 30), 1.6);
        return;
    }
    case HairStyle::GreyBun:
        // The lower edge curves up to about y 75 in the middle, which leaves the forehead free.
        // Its top at y 50 overlaps the bun painted earlier.
        path.moveTo(58, 106);
        path.cubicTo(52, 60, 80, 50, 100, 50);
        path.cubicTo(120, 50, 148, 60, 142, 106);
        path.cubicTo(136, 84, 120, 74, 100, 76);
        path.cubicTo(80, 74, 64, 84, 58, 106);
        shape(p, path, s.hair);
        p.setPen(QPen(s.hair.darker(130), 1.5));
        p.drawArc(QRectF(70, 56, 60, 30), 30 * 16, 120 * 16);
        return;
    }
}

} // namespace

// The layer order is what makes the parts fit. save and restore bracket the whole figure, so the
// caller's pen, brush and render hints come back unchanged.
void paintFigure(QPainter& p, const FigureSpec& s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    backHair(p, s);
    // Neck.
    p.setPen(outlinePen(2));
    // A slightly darker skin tone sets the neck apart from the face. Its ends need no care: the
    // head covers the top down to the chin and the clothes cover the bottom.
    p.setBrush(s.skin.darker(108));
    p.drawRect(QRectF(88, 140, 24, 44));
    outfit(p, s);
    // Ears, then the head over them.
    p.setPen(outlinePen(2));
    p.setBrush(s.skin);
    // Centred on the edges of the head at x 58 and 142, so the head painted next hides the inner
    // half of each ear.
    p.drawEllipse(QPointF(58, 108), 7, 11);
    p.drawEllipse(QPointF(142, 108), 7, 11);
    shape(p, headPath(), s.skin);
    face(p, s);
    frontHair(p, s);
    p.restore();
}

// Uses the same space as paintFigure, with the paws ending at y 399, so both stand on about the
// same ground. The layers run from tail to body, paws, ears, head and face.
void paintCat(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fur(150, 150, 160);
    const QColor stripe(90, 90, 104);
    const QColor white(246, 246, 244);
    // Tail curling up on the right.
    QPainterPath tail;
    // Painted first so that the body overlaps the inner end of the tail.
    tail.moveTo(140, 388);
    tail.cubicTo(190, 380, 190, 310, 170, 290);
    tail.cubicTo(162, 282, 154, 290, 162, 298);
    tail.cubicTo(176, 318, 170, 366, 134, 372);
    tail.closeSubpath();
    shape(p, tail, fur);
    // Body.
    QPainterPath body;
    body.addEllipse(QPointF(100, 334), 56, 62);
    shape(p, body, fur);
    QPainterPath chest;
    chest.addEllipse(QPointF(100, 330), 28, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawPath(chest);
    p.setPen(QPen(stripe, 4, Qt::SolidLine, Qt::RoundCap));
    // The two flank stripes mirror each other: 90 to 170 degrees on the left becomes 10 to 90 on
    // the right.
    p.drawArc(QRectF(48, 290, 30, 60), 90 * 16, 80 * 16);
    p.drawArc(QRectF(122, 290, 30, 60), 10 * 16, 80 * 16);
    // Front paws.
    p.setPen(outlinePen(2));
    p.setBrush(white);
    p.drawEllipse(QPointF(82, 390), 14, 9);
    p.drawEllipse(QPointF(118, 390), 14, 9);
    // Head with ears.
    QPainterPath ears;
    // Both ears share one path as separate subpaths. The head starts at y 208 and is painted after
    // them, so it hides their bases at y 236 and the lower part of the pink inside.
    ears.moveTo(62, 236);
    ears.lineTo(66, 188);
    ears.lineTo(96, 214);
    ears.closeSubpath();
    ears.moveTo(138, 236);
    ears.lineTo(134, 188);
    ears.lineTo(104, 214);
    ears.closeSubpath();
    shape(p, ears, fur);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 170, 170));
    QPainterPath inner;
    inner.moveTo(68, 226);
    inner.lineTo(70, 200);
    inner.lineTo(86, 214);
    inner.closeSubpath();
    inner.moveTo(132, 226);
    inner.lineTo(130, 200);
    inner.lineTo(114, 214);
    inner.closeSubpath();
    p.drawPath(inner);
    QPainterPath head;
    head.addEllipse(QPointF(100, 246), 46, 38);
    shape(p, head, fur);
    p.setPen(QPen(stripe, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(100, 210), QPointF(100, 224));
    p.drawLine(QPointF(88, 212), QPointF(90, 224));
    p.drawLine(QPointF(112, 212), QPointF(110, 224));
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    // The muzzle comes after the fur stripes and before nose, mouth and whiskers, which all need
    // it beneath them.
    p.drawEllipse(QPointF(100, 262), 20, 14);
    // Eyes: green almonds with slit pupils.
    for (double x : {82.0, 118.0}) {
        p.setPen(outlinePen(1.6));
        p.setBrush(QColor(150, 200, 80));
        p.drawEllipse(QPointF(x, 244), 8, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(x, 244), 2, 6);
    }
    p.setPen(outlinePen(1.4));
    p.setBrush(QColor(236, 140, 150));
    QPainterPath nose;
    nose.moveTo(95, 256);
    nose.lineTo(105, 256);
    nose.lineTo(100, 262);
    nose.closeSubpath();
    p.drawPath(nose);
    p.setPen(QPen(kOutline, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two small lower arcs side by side, meeting near x 100 under the tip of the nose, form the
    // mouth.
    p.drawArc(QRectF(90, 258, 10, 8), 200 * 16, 140 * 16);
    p.drawArc(QRectF(100, 258, 10, 8), 200 * 16, 140 * 16);
    p.setPen(QPen(QColor(60, 60, 70), 2));
    p.drawLine(QPointF(76, 262), QPointF(58, 258));
    p.drawLine(QPointF(76, 266), QPointF(58, 270));
    p.drawLine(QPointF(124, 262), QPointF(142, 258));
    p.drawLine(QPointF(124, 266), QPointF(142, 270));
    p.restore();
}

} // namespace gamegen
