#pragma once

#include <QString>
#include <ostream>

// Qt's texts as gtest shows them in a failure: as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
