/*
 * Pads the magnitude first and adds the sign after, so the minus never counts as a digit.
 */
#include "two_digits.h"

namespace lumieno {

QString formatTwoDigits(int number)
{
    // Widened before negating, since the lowest int has no positive counterpart in int.
    const qint64 magnitude = number < 0 ? -qint64(number) : qint64(number);
    const QString digits = QString::number(magnitude).rightJustified(2, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace lumieno
