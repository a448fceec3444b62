#pragma once

#include <QColor>
#include <QPainter>

namespace gamegen {

enum class HairStyle
{
    PostmanCap,   // the lead: short dark hair under a carrier's cap
    Ponytail,     // Minato: chestnut ponytail
    LongStraight, // Shiori: long black hair
    OldMan,       // Genzo: white hair and beard
    BobHat,       // young Haru: bob under a straw hat
    GreyBun,      // Haru today: grey hair in a bun
};

enum class Outfit
{
    Carrier,     // light blue shirt, mail bag on a strap
    Apron,       // white shirt and teal cafe apron
    Cardigan,    // blouse and moss-green cardigan
    Sweater,     // navy fisherman's sweater
    SailorDress, // white dress with a blue collar
    Shawl,       // plum dress and lavender shawl
};

enum class Expression
{
    Normal,
    Smile,
    Surprised,
    Pout,
    Stern,
    Gentle,
    Teary,
};

// What tells one character from another at a glance.
struct FigureSpec
{
    QColor skin;
    QColor hair;
    QColor eyes;
    HairStyle hairStyle;
    Outfit outfit;
    Expression expression;
    bool glasses = false;
    bool aged = false;
};

// Paints a standing figure into a 200 x 400 area at the painter's origin.
void paintFigure(QPainter& p, const FigureSpec& spec);

// Paints the harbour cat sitting at the foot of a 200 x 400 area.
void paintCat(QPainter& p);

} // namespace gamegen
