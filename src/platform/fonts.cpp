/*
 * Builds the two Gothic fonts from ordered family lists: Qt takes the first family the system has,
 * down to a generic name at the end. Sizes are in pixels, so the screen's DPI does not change
 * them.
 */
#include "fonts.h"

namespace lumieno {

QFont fixedGothic(int pixelSize)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setFamilies(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

QFont proportionalGothic(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies(QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace lumieno
