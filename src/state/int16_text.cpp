/*
 * Parses the text in one pass that looks at each character even after the number has grown too
 * large, so "99999x" is NotANumber while "99999" is OutOfRange.
 */
#include "int16_text.h"

#include "platform/text/blanks.h"

namespace lumieno {

Int16Result parseInt16(const QString& whole)
{
    const QStringView text = trimmedBlanks(whole);
    qsizetype begin = 0;
    const qsizetype end = text.size();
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
            // 32768 is let through because -32768 needs it; without the minus it is refused after
            // the loop. Past it no more digits are added, so no length of text can overflow
            // magnitude.
            overflow = magnitude > 32768;
        }
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (overflow || value > 32767 || value < -32768)
        return {0, NumberError::OutOfRange};
    return {static_cast<qint16>(value), NumberError::None};
}

} // namespace lumieno
