#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>

namespace lumieno {

// A file of the program's own named by its path, kept safely through
// FileFolder: written whole, set aside when damaged, cleared of what a kill
// left beside it.

// Writes a whole file in one durable replacement (FileFolder::Replacement),
// mode 0600: whatever befalls the program the name holds the old bytes or the
// new ones, never a part, and what stood at the name, a symbolic link
// included, is replaced and never written through. The folder is made when it
// is missing; it may itself be a link of the user's own.
//
// noun says what the file is to the player ("続きと既読の記録"); the failure
// names the path and the system's reason: "<noun>を保存できません（<reason>）:
// <path>".
Status writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& noun);

// Removes what a write of the file that was cut short (the program killed
// in it) left beside the name (FileFolder::removeLeftParts). For the one
// program that writes the file, before it writes.
void removeLeftParts(const QString& path);

// Moves a file aside under the first free name of <path>.bad, <path>.bad.1
// and on, never over a file that exists; gives the path it took.
Result<QString> setFileAside(const QString& path);

} // namespace lumieno
