#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace lumieno {

// A path as the system calls take it: the one place where a name the
// program holds becomes the bytes of a name on disk.
inline QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace lumieno
