#pragma once

#include "platform/files/native_path.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno::testing {

// Files and folders named by bytes, as a game unzipped from a Japanese
// Windows names them ("\x83\x68\x83\x41.wav"): Qt's own file classes would
// write U+FFFD in place of each byte that is not UTF-8.

// Makes a folder and those above it.
inline void makeRawFolder(const QByteArray& path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755);
    ASSERT_TRUE(::mkdir(path.constData(), 0755) == 0 || errno == EEXIST) << path.constData();
}

inline void writeRawFile(const QByteArray& path, const QByteArray& bytes)
{
    makeRawFolder(path.left(path.lastIndexOf('/')));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// A folder holding count empty files ("f0000000" on), beside what it holds.
inline void crowdFolder(const QString& folder, int count)
{
    const QByteArray base = nativePath(folder);
    makeRawFolder(base);
    const int dir = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0) << base.constData();
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%07d", i);
        const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    ::close(dir);
}

} // namespace lumieno::testing
