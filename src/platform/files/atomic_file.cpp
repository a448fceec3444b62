#include "atomic_file.h"

#include "part_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

// How many names are tried for a file set aside.
constexpr int kAttempts = 100;

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

Failure notSaved(const QString& noun, const QString& path, const QString& what, int error)
{
    return failure(Failure::Reason::NotWritten,
                   QStringLiteral("%1を保存できません: %2").arg(noun, path),
                   QStringLiteral("cannot %1 %2: %3")
                       .arg(what, path, QString::fromLocal8Bit(std::strerror(error))));
}

// Closes the descriptor when it goes.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Status writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& noun)
{
    const QFileInfo info(path);
    const QString folderPath = info.absolutePath();
    const QString name = info.fileName();
    if (!QDir().mkpath(folderPath))
        return notSaved(noun, path, QStringLiteral("make the folder of"), errno);
    // The folder may be a link of the user's own (a config folder kept
    // elsewhere); only the file's own name is never followed.
    Descriptor folder{
        ::open(nativeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return notSaved(noun, path, QStringLiteral("open the folder of"), errno);

    const PartFile created = createPartFile(folder.fd, name, 0600);
    if (created.fd < 0)
        return notSaved(noun, path,
                        created.error == EEXIST ? QStringLiteral("find a free name beside")
                                                : QStringLiteral("write"),
                        created.error);
    const QString& part = created.name;
    Descriptor file{created.fd};

    const auto giveUp = [&](const QString& what) {
        const int error = errno;
        ::unlinkat(folder.fd, nativeName(part).constData(), 0);
        return notSaved(noun, path, what, error);
    };
    if (!writeAll(file.fd, bytes))
        return giveUp(QStringLiteral("write"));
    if (::fsync(file.fd) != 0)
        return giveUp(QStringLiteral("flush"));
    const int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0)
        return giveUp(QStringLiteral("write"));
    // The rename replaces whatever stands at the name; it never follows it.
    if (::renameat(folder.fd, nativeName(part).constData(), folder.fd,
                   nativeName(name).constData()) != 0)
        return giveUp(QStringLiteral("replace"));
    // The rename itself reaches the disk.
    ::fsync(folder.fd);
    return {};
}

void removeLeftParts(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString prefix = QLatin1Char('.') + name + QLatin1Char('.');
    const qsizetype length = partFileName(name, 0).size();
    // The name may hold what a pattern would take for wildcards: it is
    // compared as it is.
    QDirIterator parts(info.absolutePath(), {QStringLiteral(".*.part")},
                       QDir::Files | QDir::Hidden | QDir::System);
    while (parts.hasNext()) {
        const QString part = parts.next();
        const QString partFile = QFileInfo(part).fileName();
        bool hex = partFile.size() == length && partFile.startsWith(prefix);
        for (const QChar c : partFile.mid(prefix.size(), 16))
            hex = hex && (c.isDigit() || (c >= u'a' && c <= u'f'));
        struct stat status = {};
        if (hex && ::lstat(nativeName(part).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlink(nativeName(part).constData());
    }
}

Result<QString> setFileAside(const QString& path)
{
    for (int n = 0; n < kAttempts; ++n) {
        const QString name =
            n == 0 ? path + QStringLiteral(".bad") : path + QStringLiteral(".bad.%1").arg(n);
        if (::renameat2(AT_FDCWD, nativeName(path).constData(), AT_FDCWD,
                        nativeName(name).constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return failure(Failure::Reason::NotWritten,
                   QStringLiteral("ファイルを移せません: %1").arg(path),
                   QStringLiteral("cannot move %1 aside: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace lumieno
