#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace lumieno {

// A file written beside its name and renamed over it when whole: the bytes
// go to a new file of its own there, ".<name>.<16 hex digits>.part", that
// nobody can have made ready (created, never opened if it was there, and
// never through a link).
QString partFileName(const QString& name, quint64 tag);

struct PartFile
{
    int fd = -1;   // -1 when none could be made
    QString name;  // in the folder
    int error = 0; // why not; EEXIST when every name tried was taken
};

// Makes the part file of name in the folder open as folderFd.
PartFile createPartFile(int folderFd, const QString& name, mode_t mode);

// Writes all of the bytes, whatever the system takes at a time; false, with
// errno set, when it cannot.
bool writeAll(int fd, const QByteArray& bytes);

} // namespace lumieno
