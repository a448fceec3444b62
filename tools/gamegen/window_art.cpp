/*
 * Paints the fixed-size pictures of the windows and saves them as PNG files. writeWindowArt()
 * drives it all: it paints the title picture first, because the title buttons are cut out of it,
 * while the other pictures do not depend on one another. Each picture is built from back to front
 * with plain pixel coordinates, so resizing one means moving its contents by hand. Scenery and the
 * lead's figure come from the shared painters.
 */
#include "window_art.h"

#include "figure.h"
#include "image_output.h"
#include "palette.h"
#include "rng.h"
#include "scenery.h"
#include "sprites.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace gamegen {

using namespace palette;

namespace {

// The size is in pixels, not points, so the lettering does not vary with the image's resolution
// setting. If the font is not installed, Qt substitutes another and the captions change width.
QFont gothic(int px, bool bold)
{
    QFont f("IPAPGothic");
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage titlePicture()
{
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // One generator feeds the stars, the sea and the lamp's reflection in turn, so altering the
    // star count can also shift the glints and the streaks below.
    Rng rng(7);
    // A new QImage holds undefined pixels, so the first fill covers all of it. The last stop, 0.72
    // of 300, falls at y 216, where the sea begins.
    fillGradient(p, QRectF(0, 0, 300, 300),
                 {{0, QColor(12, 18, 52)},
                  {0.45, kDuskSky},
                  {0.66, QColor(214, 130, 130)},
                  {0.72, kSunset}});
    drawStars(p, QRectF(0, 0, 300, 150), 90, rng);
    drawSea(p, QRectF(0, 216, 300, 84), QColor(84, 70, 120), QColor(14, 24, 60),
            QColor(255, 200, 150), rng);
    // Rocky cape and its lighthouse on the right, the beam sweeping left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 24, 44));
    QPainterPath cape;
    // The top edge passes at about y 201 under x 258, so the tower with its base at y 204 stands
    // slightly in the rock instead of floating.
    cape.moveTo(190, 226);
    cape.cubicTo(220, 204, 250, 200, 300, 198);
    cape.lineTo(300, 236);
    cape.cubicTo(260, 232, 220, 232, 190, 226);
    p.drawPath(cape);
    // Drawn before the lighthouse, so that the tower lies over the point where the beam starts.
    drawBeam(p, QPointF(258, 137), 168, 320, 12, 130);
    drawLighthouse(p, QPointF(258, 204), 80, true);
    // Reflection of the lamp.
    for (int i = 0; i < 14; ++i)
        p.fillRect(QRectF(252 + rng.range(-8, 8), 238 + i * 4, 14 - i * 0.6, 1.5),
                   QColor(255, 220, 150, 150 - i * 8));
    // The title lettering with a soft glow.
    const QRectF titleBox(0, 26, 300, 64);
    QFont big = gothic(50, true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(big);
    drawGlow(p, titleBox.center(), 120, QColor(255, 214, 150), 70);
    // The dark copy, 2 pixels down and right, goes first and serves as the shadow of the light
    // lettering.
    p.setPen(QColor(20, 20, 50));
    p.drawText(titleBox.translated(2, 2), Qt::AlignCenter, QStringLiteral("ルミエノ"));
    p.setPen(QColor(255, 248, 228));
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("ルミエノ"));
    p.setFont(gothic(12, false));
    p.setPen(QColor(236, 226, 250));
    p.drawText(QRectF(0, 88, 300, 18), Qt::AlignCenter,
               QStringLiteral("汐見岬の灯台と、とどかなかった手紙"));
    return image;
}

// A picture button cut from the title picture, so its corners blend into it.
QImage buttonOn(const QImage& title, const QRect& place, const QString& caption, int px,
                bool highlight)
{
    // copy() detaches the cut-out, so the title stays clean for the next button. The place must
    // lie inside the title, as copy() fills whatever is outside with zero pixels.
    QImage image = title.copy(place);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts the 1-pixel outline exactly on the outermost pixels; on the edge
    // itself, half of it would be cut off.
    const QRectF plate = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    if (highlight) {
        g.setColorAt(0, QColor(255, 226, 150, 235));
        g.setColorAt(1, QColor(236, 160, 80, 235));
        p.setPen(QPen(QColor(255, 250, 220), 1));
    } else {
        g.setColorAt(0, QColor(40, 52, 104, 210));
        g.setColorAt(1, QColor(16, 22, 58, 210));
        p.setPen(QPen(QColor(170, 180, 230, 200), 1));
    }
    p.setBrush(g);
    p.drawRoundedRect(plate, 4, 4);
    p.setFont(gothic(px, true));
    p.setPen(highlight ? QColor(70, 30, 10) : QColor(255, 250, 236));
    p.drawText(QRectF(image.rect()).adjusted(0, 0, 0, -1), Qt::AlignCenter, caption);
    return image;
}

QImage settingsBackground()
{
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(17);
    fillGradient(p, QRectF(0, 0, 300, 300), {{0, QColor(252, 248, 236)}, {1, kPaperShade}});
    // Gentle waves along the foot and a small lighthouse in the corner.
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave;
        const double y = 290 - row * 6;
        wave.moveTo(0, y);
        // Each step of 20 adds a crest and a trough. The control points lie 4 pixels off the line,
        // so the curve itself swings 2 pixels. The last step runs to x 320 and is cut at the
        // picture's edge.
        for (double x = 0; x <= 300; x += 20)
            wave.quadTo(x + 5, y - 4, x + 10, y), wave.quadTo(x + 15, y + 4, x + 20, y);
        p.setPen(QPen(QColor(120, 170, 210, 110 - row * 25), 1.4));
        // drawPath() fills even an open path with the current brush, so the brush is cleared to
        // leave only the line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    drawBeam(p, QPointF(282, 12), 200, 120, 10, 70);
    drawLighthouse(p, QPointF(282, 44), 36, false);
    p.setPen(QPen(QColor(190, 160, 110), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, 294, 294), 8, 8);
    (void)rng;
    return image;
}

QImage buttonFace()
{
    QImage image(300, 40, QImage::Format_RGB32);
    // RGB32 has no transparency, so the corners outside the rounded face take the colour of its
    // outline.
    image.fill(QColor(150, 118, 76));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, QColor(254, 250, 238));
    g.setColorAt(0.5, QColor(244, 234, 210));
    g.setColorAt(1, QColor(220, 204, 170));
    p.setPen(QPen(QColor(150, 118, 76), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 298, 38), 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(10, 4), QPointF(290, 4));
    // Little lamps at both ends.
    for (double x : {18.0, 282.0}) {
        drawGlow(p, QPointF(x, 20), 12, kLampDeep, 140);
        p.setPen(Qt::NoPen);
        p.setBrush(kLamp);
        p.drawEllipse(QPointF(x, 20), 4, 4);
    }
    return image;
}

QImage profileBackground()
{
    QImage image(400, 500, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fillGradient(p, QRectF(0, 0, 400, 500), {{0, kPaper}, {1, QColor(240, 230, 206)}});
    // Header band.
    fillGradient(p, QRectF(0, 0, 400, 50), {{0, kNightSky}, {1, kDuskSky}});
    p.setPen(QPen(kLamp, 2));
    // The 2-pixel line centred on y 51 covers 50 to 52 and so sits right below the band.
    p.drawLine(QPointF(0, 51), QPointF(400, 51));
    p.setFont(gothic(24, true));
    p.setPen(QColor(255, 248, 228));
    p.drawText(QRectF(16, 0, 200, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("PROFILE"));
    p.setFont(gothic(13, false));
    p.setPen(QColor(220, 214, 250));
    p.drawText(QRectF(140, 0, 244, 50), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("汐見町の夏の配達員"));
    // The lead's portrait beside the short lines of paragraphs three to five.
    const QRectF frame(226, 222, 158, 196);
    p.setPen(QPen(QColor(170, 140, 100), 3));
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, kDaySky);
    sky.setColorAt(1, kPaleSky);
    p.setBrush(sky);
    p.drawRoundedRect(frame, 10, 10);
    QImage figure = transparentCanvas(200, 400);
    {
        // The inner block ends this painter before the figure is drawn into the page.
        QPainter fp(&figure);
        paintFigure(fp, leadFigure(Expression::Smile));
    }
    QPainterPath clip;
    // The 3-pixel outline reaches 1.5 pixels inwards, so an inset of 2 keeps the figure clear of
    // it.
    clip.addRoundedRect(frame.adjusted(2, 2, -2, -2), 9, 9);
    p.save();
    p.setClipPath(clip);
    // Scaled by 0.8 both ways, from 200 x 400 to 160 x 320. The figure starts at y 228 and the
    // clip ends at 416, so about the upper 235 of its 400 rows show.
    p.drawImage(QRectF(frame.left() - 1, frame.top() + 6, 160, 320), figure);
    p.restore();
    p.setPen(QPen(QColor(170, 140, 100), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 10, 10);
    // Thin rules between the paragraphs of the text.
    p.setPen(QPen(QColor(200, 180, 140), 1, Qt::DotLine));
    for (double y : {136.0, 214.0, 294.0, 356.0}) {
        // Only the rule at 136 lies above the portrait and runs on to 384; the other three stop at
        // 210, 16 pixels short of the frame.
        const double end = y > 210 ? frame.left() - 16 : 384;
        p.drawLine(QPointF(16, y), QPointF(end, y));
    }
    // Waves at the foot, right of the close button.
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave;
        const double y = 490 - row * 7;
        wave.moveTo(160, y);
        for (double x = 160; x < 400; x += 20)
            wave.quadTo(x + 5, y - 4, x + 10, y), wave.quadTo(x + 15, y + 4, x + 20, y);
        p.setPen(QPen(QColor(120, 170, 210, 140 - row * 30), 1.6));
        p.drawPath(wave);
    }
    p.setPen(QPen(QColor(190, 160, 110), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 398, 498));
    return image;
}

QImage iconPicture(int size)
{
    // The icon is painted at 256 whatever size is asked for, then scaled down, so strokes shrink
    // too: at 48 the 8-pixel ring becomes 1.5 pixels wide.
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QPointF(128, 128), 122, 122);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, QColor(20, 30, 80));
    // Two stops only 0.01 apart make a sharp horizon near y 160 instead of a soft blend.
    g.setColorAt(0.62, QColor(90, 80, 150));
    g.setColorAt(0.63, kSea);
    g.setColorAt(1, kSeaDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(disc);
    p.setClipPath(disc);
    drawBeam(p, QPointF(128, 70), 160, 200, 22, 200);
    drawBeam(p, QPointF(128, 70), 20, 200, 22, 200);
    drawLighthouse(p, QPointF(128, 200), 150, false);
    p.setPen(QPen(QColor(230, 240, 255), 6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath wave;
    wave.moveTo(0, 214);
    for (double x = 0; x < 256; x += 32)
        wave.quadTo(x + 8, 206, x + 16, 214), wave.quadTo(x + 24, 222, x + 32, 214);
    p.drawPath(wave);
    // The ring spans radius 116 to 124 while the disc ends at 122, so the clip would shave off its
    // outer edge. The ring also covers the rim where the clipped drawing stops.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 214, 130), 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(128, 128), 120, 120);
    p.end();
    if (size == 256)
        return image;
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage balloonPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 1.5, 29, 21), 9, 9);
    QPainterPath tail;
    tail.moveTo(8, 20);
    tail.lineTo(7, 30);
    tail.lineTo(16, 21);
    tail.closeSubpath();
    // Joined into one shape, the balloon gets a single outline; drawn separately, a line would
    // cross the mouth of the tail.
    path = path.united(tail);
    p.setPen(QPen(QColor(40, 50, 100), 2));
    p.setBrush(QColor(255, 255, 250));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    // The dots land at x 9.5, 16 and 22.5, centred on the 32-pixel picture.
    p.setBrush(QColor(33, 94, 218));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(9.5 + i * 6.5, 12), 2, 2);
    return image;
}

} // namespace

void writeWindowArt(const QString& dir)
{
    const QImage title = titlePicture();
    savePng(title, dir + "/title.png");
    struct Button
    {
        const char* name;
        QRect place;
        QString caption;
        int px;
    };
    // Places and sizes of the title screen's buttons.
    const Button buttons[] = {
        {"btn_new", QRect(120, 113, 59, 21), QStringLiteral("はじめから"), 11},
        {"btn_load", QRect(126, 141, 43, 28), QStringLiteral("つづき"), 13},
        {"btn_end", QRect(126, 178, 43, 22), QStringLiteral("おわり"), 13},
        {"btn_info", QRect(225, 278, 72, 20), QStringLiteral("バージョン"), 12},
        {"btn_profile", QRect(2, 279, 84, 19), QStringLiteral("プロフィール"), 12},
    };
    // Suffix 0 is the plain state and 1 the highlighted one. A button carries the piece of title
    // behind it, so it blends in only when shown at the same place it was cut from.
    for (const Button& b : buttons) {
        savePng(buttonOn(title, b.place, b.caption, b.px, false), dir + "/" + b.name + "0.png");
        savePng(buttonOn(title, b.place, b.caption, b.px, true), dir + "/" + b.name + "1.png");
    }
    savePng(settingsBackground(), dir + "/settings_bg.png");
    savePng(buttonFace(), dir + "/button.png");
    savePng(profileBackground(), dir + "/profile.png");
    savePng(iconPicture(48), dir + "/icon.png");
    savePng(iconPicture(256), dir + "/icon256.png");
    savePng(balloonPicture(), dir + "/balloon.png");
}

} // namespace gamegen
