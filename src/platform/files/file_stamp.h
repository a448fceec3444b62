#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace lumieno {

// What tells one version of a file from another without reading it: which
// file it is (its device and inode), its size, and when its contents and its
// entry last changed, to the nanosecond. A file written anew, in place or by
// another renamed over its name, has another stamp.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of an open file, or of what a path names now (a link followed);
// nothing when it cannot be looked at.
std::optional<FileStamp> stampOfOpenFile(int fd);
std::optional<FileStamp> stampOf(const QString& path);

} // namespace lumieno
