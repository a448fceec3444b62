/*
 * Measures speaker names in pixels, with one font for all calls.
 */
#include "name_box.h"

#include "platform/display/fonts.h"

#include <QFontMetrics>

namespace lumieno::check {

int speakerWidth(const QString& speaker)
{
    // Built on the first call, since fonts need the application to exist.
    static const QFontMetrics metrics(proportionalGothic(kNameFontPixels, true));
    return metrics.horizontalAdvance(speaker);
}

} // namespace lumieno::check
