#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace lumieno {

// Why a text is not a 16-bit number.
enum class NumberError
{
    None,
    NotANumber, // empty, or not a decimal integer
    OutOfRange, // a decimal integer outside -32768 to 32767
};

struct Int16Result
{
    qint16 value = 0;
    NumberError error = NumberError::None;
    bool ok() const { return error == NumberError::None; }
};

// A decimal integer with an optional sign, blanks around it ignored (ASCII
// spaces and tabs, and the full-width space). Nothing else is a number.
Int16Result parseInt16(const QString& text);

} // namespace lumieno
