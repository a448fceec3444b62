#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace lumieno {

// A name on this system is a string of bytes, which Qt reads as UTF-8. A game
// unzipped from a Japanese Windows without its names converted keeps them in
// code page 932 ("\x83\x68\x83\x41.wav" for "ドア.wav"), and so may the folder
// it lies in: Qt would turn each of those bytes into U+FFFD, and the name it
// gives back would name nothing.
//
// So every path the program takes from the system or hands to it goes
// through the two functions here, and a QString path may carry bytes that
// are not UTF-8: each such byte (80 to FF) stands as the lone low surrogate
// U+DC80 to U+DCFF, a unit that no UTF-8 name ever decodes to. Whatever the
// system gave comes back byte for byte, and a name that is UTF-8, as nearly
// every name is, reads and encodes exactly as Qt's own QFile::decodeName and
// encodeName would.

// The bytes of a path as the system takes them.
QByteArray nativePath(const QString& path);

// A path, or a name in a folder, as the system gave it.
QString pathFromNative(QByteArrayView bytes);

// Whether a path holds bytes that are not UTF-8.
bool holdsForeignBytes(QStringView path);

// The path with each unit that stands for a byte replaced by U+FFFD, unit
// for unit, for what takes no lone surrogate (a regular expression): a
// position in one is the same position in the other.
QString withForeignBytesReplaced(const QString& path);

// What a person reads of a text that quotes paths: each name in it that holds
// bytes that are not UTF-8 read as code page 932, as the Windows that made it
// did ("/home/ゲーム/snd/ドア.wav"), and a byte that is no character there
// shown as "\x83". Any other text comes back as it is.
QString readablePath(const QString& text);

} // namespace lumieno
