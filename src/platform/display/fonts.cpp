/*
 * Builds the two Gothic fonts, each a named face backed by a generic family and style hint.
 */
#include "fonts.h"

#include <QStringList>

namespace lumieno {

QFont fixedGothic(int pixelSize)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setFamilies(QStringList() << QStringLiteral("IPAGothic") << QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    // A size in pixels, unlike one in points, does not vary with the screen's dots per inch.
    font.setPixelSize(pixelSize);
    return font;
}

QFont proportionalGothic(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies(QStringList() << QStringLiteral("IPAPGothic") << QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace lumieno
