#pragma once

#include <QList>
#include <QString>

namespace lumieno {

// A word of the game read as its author wants it, whatever the dictionary
// says: "源三" read "ゲンゾウ". The reading is katakana.
struct Reading
{
    QString written;
    QString kana;
};
using Readings = QList<Reading>;

} // namespace lumieno
