/*
 * Creates a new, randomly named file inside an already open folder and writes buffers out in full.
 * The caller owns the descriptor it gets: closing, renaming and removing the file are left to it.
 */
#include "part_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lumieno {

namespace {

// How many names beside the file are tried.
constexpr int kAttempts = 100;

} // namespace

QString partFileName(const QString& name, quint64 tag)
{
    return QStringLiteral(".%1.%2.part").arg(name).arg(tag, 16, 16, QLatin1Char('0'));
}

PartFile createPartFile(int folderFd, const QString& name, mode_t mode)
{
    PartFile part;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        part.name = partFileName(name, QRandomGenerator::global()->generate64());
        part.fd = ::openat(folderFd, QFile::encodeName(part.name).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (part.fd >= 0)
            return part;
        part.error = errno;
        // Only a taken name is worth another random tag; other errors end the search at once, with
        // fd still negative.
        if (part.error != EEXIST)
            return part;
    }
    return part;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // If 4 of 10 bytes were taken, the next call starts at the fifth with 6 left.
        data += written;
        left -= written;
    }
    return true;
}

} // namespace lumieno
