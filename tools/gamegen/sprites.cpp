#include "sprites.h"

#include "image_output.h"

namespace gamegen {

namespace {

const QColor kFairSkin(252, 224, 200);
const QColor kTannedSkin(226, 182, 146);

FigureSpec minato(Expression e)
{
    return {kFairSkin,           QColor(212, 108, 48), QColor(150, 84, 40),
            HairStyle::Ponytail, Outfit::Apron,        e};
}

FigureSpec shiori(Expression e)
{
    FigureSpec s{kFairSkin,          QColor(28, 28, 40),
                 QColor(70, 60, 90), HairStyle::LongStraight,
                 Outfit::Cardigan,   e};
    s.glasses = true;
    return s;
}

FigureSpec genzo(Expression e)
{
    FigureSpec s{kTannedSkin,       QColor(238, 238, 232), QColor(70, 70, 80),
                 HairStyle::OldMan, Outfit::Sweater,       e};
    s.aged = true;
    return s;
}

FigureSpec youngHaru(Expression e)
{
    return {kFairSkin,         QColor(84, 52, 36),  QColor(90, 60, 40),
            HairStyle::BobHat, Outfit::SailorDress, e};
}

FigureSpec haru(Expression e)
{
    FigureSpec s{QColor(244, 218, 196), QColor(190, 190, 198), QColor(90, 70, 60),
                 HairStyle::GreyBun,    Outfit::Shawl,         e};
    s.aged = true;
    return s;
}

QImage spriteOf(const FigureSpec& spec)
{
    QImage canvas = transparentCanvas(200, 400);
    QPainter p(&canvas);
    paintFigure(p, spec);
    p.end();
    return keyedFromAlpha(canvas);
}

QImage catSprite()
{
    QImage canvas = transparentCanvas(200, 400);
    QPainter p(&canvas);
    paintCat(p);
    p.end();
    return keyedFromAlpha(canvas);
}

} // namespace

FigureSpec leadFigure(Expression e)
{
    return {kFairSkin,           QColor(34, 34, 54),
            QColor(50, 70, 120), HairStyle::PostmanCap,
            Outfit::Carrier,     e};
}

std::vector<SpriteEntry> paintSprites()
{
    return {
        // Codes 1..39: the lead, a summer mail carrier (code 0 leaves a column
        // empty, so the lead starts at 1).
        {"ak01", spriteOf(leadFigure(Expression::Normal))},
        {"ak02", spriteOf(leadFigure(Expression::Smile))},
        {"ak03", spriteOf(leadFigure(Expression::Surprised))},
        // Codes 40..99: Minato of the cafe Umineko.
        {"ib00", spriteOf(minato(Expression::Normal))},
        {"ib01", spriteOf(minato(Expression::Smile))},
        {"ib02", spriteOf(minato(Expression::Pout))},
        // Codes 100..199: Nora, the harbour cat.
        {"nor00", catSprite()},
        // Codes 200..299: Shiori, head of the post office.
        {"te00", spriteOf(shiori(Expression::Normal))},
        {"te01", spriteOf(shiori(Expression::Smile))},
        // Codes 300..399: Genzo, the old lighthouse keeper.
        {"yu00", spriteOf(genzo(Expression::Stern))},
        {"yu01", spriteOf(genzo(Expression::Gentle))},
        {"yu02", spriteOf(genzo(Expression::Surprised))},
        // Codes 400..499: Haru forty years ago, in memory.
        {"vas00", spriteOf(youngHaru(Expression::Smile))},
        // Codes 500 and above: Haru today.
        {"wi00", spriteOf(haru(Expression::Gentle))},
        {"wi01", spriteOf(haru(Expression::Teary))},
    };
}

} // namespace gamegen
