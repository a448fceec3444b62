/*
 * Trims blanks from both ends, takes at most one sign, then requires digits up to the last
 * character. The sum is kept in 64 bits, so the range is judged before the cast narrows it.
 */
#include "int16_text.h"

namespace lumieno {

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}
} // namespace

Int16Result parseInt16(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == QLatin1Char('-') || text[begin] == QLatin1Char('+'))) {
        negative = text[begin] == QLatin1Char('-');
        ++begin;
    }
    if (begin == end)
        return {0, NumberError::NotANumber};
    qint64 magnitude = 0;
    bool overflow = false;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {0, NumberError::NotANumber};
        if (!overflow) {
            magnitude = magnitude * 10 + (c.unicode() - '0');
            // 32768 passes here because its negative is valid; the signed test below refuses
            // "32768" but takes "-32768". After an overflow the loop still runs, so "99999x" is
            // NotANumber, not OutOfRange.
            overflow = magnitude > 32768;
        }
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (overflow || value > 32767 || value < -32768)
        return {0, NumberError::OutOfRange};
    return {static_cast<qint16>(value), NumberError::None};
}

} // namespace lumieno
