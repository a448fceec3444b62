#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QFile;

namespace lumieno {

// How the game opens the files it reads (scenarios, pictures, sounds, the
// settings store): only a regular file is opened, a symbolic link being
// followed to what it names. A folder, a named pipe, a socket or a device is
// refused at once, and the open itself never waits (a named pipe without a
// writer would otherwise hold the program for good).
//
// noun says what the file is to the player ("シナリオファイル"); the messages
// name the path: "<noun>が見つかりません: <path>", "<noun>が通常のファイルでは
// ありません: <path>", "<noun>を開けません: <path>".
Status openRegularFile(QFile& file, const QString& path, const QString& noun);

// Reads a whole regular file of at most maxBytes bytes; a larger file is
// refused ("<noun>が大きすぎます") without being read.
Result<QByteArray> readRegularFile(const QString& path, const QString& noun, qint64 maxBytes);

// What a path holds, by the type bits of its st_mode (from lstat or stat),
// in the player's words: "フォルダ", "名前付きパイプ", "シンボリックリンク" ...
QString kindOfFile(mode_t mode);

} // namespace lumieno
