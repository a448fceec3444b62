#include "regular_file.h"

#include "native_path.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

// A name that cannot name anything (too long, or through a file) is as good
// as missing.
bool isMissing(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG;
}

Failure fileFailure(Failure::Reason reason, const QString& noun, const QString& path)
{
    switch (reason) {
    case Failure::Reason::Missing:
        return failure(reason, QStringLiteral("%1が見つかりません: %2").arg(noun, path));
    case Failure::Reason::NotAFile:
        return failure(reason,
                       QStringLiteral("%1が通常のファイルではありません: %2").arg(noun, path));
    case Failure::Reason::TooLarge:
        return failure(reason, QStringLiteral("%1が大きすぎます: %2").arg(noun, path));
    default:
        return failure(reason, QStringLiteral("%1を開けません: %2").arg(noun, path));
    }
}

} // namespace

Status openRegularFile(QFile& file, const QString& path, const QString& noun)
{
    const QByteArray name = nativePath(path);
    // Looked at before opening, so that opening a device never does anything
    // to it; looked at again through the open descriptor, since the name may
    // have been pointed elsewhere in between.
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return fileFailure(
            isMissing(errno) ? Failure::Reason::Missing : Failure::Reason::Unreadable, noun, path);
    if (!S_ISREG(info.st_mode))
        return fileFailure(Failure::Reason::NotAFile, noun, path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fileFailure(
            isMissing(errno) ? Failure::Reason::Missing : Failure::Reason::Unreadable, noun, path);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fileFailure(Failure::Reason::NotAFile, noun, path);
    }
    file.close();
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fileFailure(Failure::Reason::Unreadable, noun, path);
    }
    return {};
}

Result<QByteArray> readRegularFile(const QString& path, const QString& noun, qint64 maxBytes)
{
    QFile file;
    if (Status opened = openRegularFile(file, path, noun); !opened)
        return opened.failure();
    const qint64 size = file.size();
    if (size > maxBytes)
        return fileFailure(Failure::Reason::TooLarge, noun, path);
    // No more memory is asked for than the file holds; it may have grown
    // since, and then never more than the limit is taken.
    QByteArray bytes = file.read(size + 1);
    if (bytes.size() > size)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (bytes.size() > maxBytes)
        return fileFailure(Failure::Reason::TooLarge, noun, path);
    if (file.error() != QFileDevice::NoError)
        return fileFailure(Failure::Reason::Unreadable, noun, path);
    return bytes;
}

QString kindOfFile(mode_t mode)
{
    if (S_ISREG(mode))
        return QStringLiteral("通常のファイル");
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダ");
    if (S_ISLNK(mode))
        return QStringLiteral("シンボリックリンク");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

} // namespace lumieno
