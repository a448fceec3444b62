#pragma once

#include "figure.h"

#include <QImage>
#include <QString>
#include <vector>

namespace gamegen {

// One sprite picture and the file name the player finds it by.
struct SpriteEntry
{
    QString fileName;
    QImage image;
};

// Every character picture of the demo game, 200 x 400 on the colour key.
std::vector<SpriteEntry> paintSprites();

// The lead as the figure spec the sprites use, for the profile portrait.
FigureSpec leadFigure(Expression expression);

} // namespace gamegen
