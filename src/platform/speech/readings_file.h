#pragma once

#include "readings.h"

#include <QByteArrayView>
#include <QString>

namespace lumieno {

class Voice;

// The readings a game ships for its own names, in dat/readings.txt of its
// folder: one word a line, the word as written, then a tab or spaces, then its
// reading in hiragana or katakana ("源三	げんぞう"). Blank lines and lines
// that start with "'" or "#" say nothing. The file is UTF-8 or code page 932,
// as the scenario files are, with CR LF or LF line ends. A line that cannot
// be read is left out, and the reader is told of it.
inline const QString kReadingsFileName = QStringLiteral("readings.txt");
constexpr qint64 kMaxReadingsFileBytes = 256 * 1024;
constexpr int kMaxReadings = 5000;
constexpr int kMaxWrittenCharacters = 40;

struct ReadingsFile
{
    Readings readings;
    // Empty when the file is read whole or the game has none; otherwise what
    // to tell the reader: the file, the first line that cannot be read, the
    // line and what is wrong with it, and how many more there are.
    QString problem;
};

// The lines of a readings file; fileName names it in the problem.
ReadingsFile parseReadings(QByteArrayView bytes, const QString& fileName);
// The readings file of the game in gameFolder, found as every game file is
// and read as every file is (a regular file only, of at most
// kMaxReadingsFileBytes). A game without one has no readings and no problem.
ReadingsFile readGameReadings(const QString& gameFolder);
// Hands a voice the readings of the game in gameFolder; a problem with them
// is for the reader to be told, among the voice's notices.
void giveGameReadings(Voice& voice, const QString& gameFolder);

} // namespace lumieno
