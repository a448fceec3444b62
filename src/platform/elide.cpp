/*
 * Cuts long text to a limit counted in UTF-16 units.
 */
#include "elide.h"

namespace lumieno {

QString elided(const QString& text, int maxCharacters)
{
    if (text.size() <= maxCharacters)
        return text;
    qsizetype cut = maxCharacters;
    // With a limit of 80 and a pair at indexes 79 and 80, cut becomes 79.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…");
}

} // namespace lumieno
