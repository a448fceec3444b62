#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>

namespace lumieno {

// Writes a whole file in one step, so that whatever befalls the program the
// name holds the old bytes or the new ones, never a part: the bytes go to a
// new file of their own beside the name (one that nobody can have made
// ready), flushed to the disk, and that file is renamed over the name. What
// stood at the name, a symbolic link included, is replaced and never written
// through. The folder is made when it is missing.
//
// noun says what the file is to the player ("続きと既読の記録"); the failure
// names the path: "<noun>を保存できません: <path>".
Status writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& noun);

// Removes what a write of the file that was cut short (the program killed
// in it) left beside the name: the regular files of the writer's own part
// names (".<name>.<16 hex digits>.part"), and nothing else. For the one
// program that writes the file, before it writes.
void removeLeftParts(const QString& path);

// Moves a file aside under the first free name of <path>.bad, <path>.bad.1
// and on, never over a file that exists; gives the name it took.
Result<QString> setFileAside(const QString& path);

} // namespace lumieno
