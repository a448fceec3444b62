/*
 * Packs what stat or fstat tells of a file into one value that can be compared with an earlier
 * one.
 */
#include "file_stamp.h"

#include "native_path.h"

#include <sys/stat.h>

namespace lumieno {

namespace {

qint64 nanoseconds(const struct timespec& time)
{
    // 2 s and 5 ns give 2000000005; the cast comes first so that the product is reckoned in 64
    // bits.
    return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampFrom(const struct stat& info)
{
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
            static_cast<qint64>(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

} // namespace

std::optional<FileStamp> stampOfOpenFile(int fd)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return std::nullopt;
    return stampFrom(info);
}

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat info = {};
    if (::stat(nativePath(path).constData(), &info) != 0)
        return std::nullopt;
    return stampFrom(info);
}

} // namespace lumieno
