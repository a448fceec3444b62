#pragma once

#include <QString>

namespace lumieno {

// A number in decimal with at least two digits, as the game's file names
// carry it: 5 gives "05", 123 "123", -5 "-05".
QString formatTwoDigits(int number);

} // namespace lumieno
