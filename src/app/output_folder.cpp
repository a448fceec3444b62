#include "output_folder.h"

#include "platform/files/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

QByteArray nativeName(const QString& name)
{
    return QFile::encodeName(name);
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Failure notWritten(const QString& detail)
{
    return failure(Failure::Reason::NotWritten,
                   QStringLiteral("ファイルを書き込めません: %1").arg(detail), detail);
}

Failure cannot(const QString& what, const QString& path, int error)
{
    return notWritten(QStringLiteral("cannot %1 %2: %3").arg(what, path, reasonOf(error)));
}

} // namespace

OutputFolder::OutputFolder(QString path, std::shared_ptr<const int> fd)
    : m_path(std::move(path)), m_fd(std::move(fd))
{
}

QString OutputFolder::filePath(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

Result<OutputFolder> OutputFolder::open(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).path();
    if (!QDir().mkpath(parent))
        return notWritten(QStringLiteral("cannot make the folder %1").arg(parent));
    if (::mkdir(nativeName(clean).constData(), 0777) != 0 && errno != EEXIST)
        return cannot(QStringLiteral("make the folder"), clean, errno);
    const int fd =
        ::open(nativeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat status = {};
        if (::lstat(nativeName(clean).constData(), &status) == 0 && S_ISLNK(status.st_mode))
            return notWritten(QStringLiteral("%1 is a symbolic link: it is left alone, and "
                                             "nothing is written through it")
                                  .arg(clean));
        if (error == ENOTDIR)
            return notWritten(QStringLiteral("%1 is not a folder").arg(clean));
        return cannot(QStringLiteral("open the folder"), clean, error);
    }
    return OutputFolder(clean, std::shared_ptr<const int>(new int(fd), [](const int* descriptor) {
                            ::close(*descriptor);
                            delete descriptor;
                        }));
}

Status OutputFolder::checkName(const QString& name) const
{
    struct stat status = {};
    if (::fstatat(*m_fd, nativeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (S_ISLNK(status.st_mode))
        return notWritten(QStringLiteral("%1 is a symbolic link: it is left alone, and nothing "
                                         "is written through it")
                              .arg(filePath(name)));
    if (S_ISDIR(status.st_mode))
        return notWritten(QStringLiteral("%1 is a folder").arg(filePath(name)));
    return {};
}

Result<OutputFolder::File> OutputFolder::create(const QString& name) const
{
    if (const Status free = checkName(name); !free)
        return free.failure();
    const PartFile part = createPartFile(*m_fd, name, 0666);
    if (part.fd >= 0)
        return File(m_fd, m_path, name, part.name, part.fd);
    if (part.error != EEXIST)
        return cannot(QStringLiteral("write"), filePath(name), part.error);
    return notWritten(
        QStringLiteral("cannot write %1: no free name beside it").arg(filePath(name)));
}

Status OutputFolder::write(const QString& name, const QByteArray& bytes) const
{
    Result<File> file = create(name);
    if (!file)
        return file.failure();
    if (const Status written = file->write(bytes); !written)
        return written;
    return file->commit();
}

Result<OutputFolder::Scratch> OutputFolder::scratch() const
{
    int fd = ::openat(*m_fd, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a named one, unnamed at once.
        const QString name =
            QStringLiteral(".scratch.%1.part")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        fd = ::openat(*m_fd, nativeName(name).constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::unlinkat(*m_fd, nativeName(name).constData(), 0);
    }
    if (fd < 0)
        return cannot(QStringLiteral("make a scratch file in"), m_path, errno);
    return Scratch(m_path, fd);
}

// --- File ---

OutputFolder::File::File(std::shared_ptr<const int> folder, QString folderPath, QString name,
                         QString partName, int fd)
    : m_folder(std::move(folder)), m_folderPath(std::move(folderPath)), m_name(std::move(name)),
      m_partName(std::move(partName)), m_fd(fd)
{
}

OutputFolder::File::File(File&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_folderPath(std::move(other.m_folderPath)),
      m_name(std::move(other.m_name)), m_partName(std::move(other.m_partName)),
      m_fd(std::exchange(other.m_fd, -1))
{
}

OutputFolder::File::~File()
{
    giveUp();
}

void OutputFolder::File::giveUp()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlinkat(*m_folder, nativeName(m_partName).constData(), 0);
}

Failure OutputFolder::File::failed(const QString& what, int error)
{
    giveUp();
    return cannot(what, m_folderPath + QLatin1Char('/') + m_name, error);
}

Status OutputFolder::File::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return notWritten(QStringLiteral("cannot write %1: given up").arg(m_name));
    if (!writeAll(m_fd, bytes))
        return failed(QStringLiteral("write"), errno);
    return {};
}

Status OutputFolder::File::commit()
{
    if (m_fd < 0)
        return notWritten(QStringLiteral("cannot write %1: given up").arg(m_name));
    const OutputFolder folder(m_folderPath, m_folder);
    if (const Status free = folder.checkName(m_name); !free) {
        giveUp();
        return free;
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlinkat(*m_folder, nativeName(m_partName).constData(), 0);
        return cannot(QStringLiteral("write"), folder.filePath(m_name), error);
    }
    // The rename replaces whatever stands at the name; it never follows it.
    if (::renameat(*m_folder, nativeName(m_partName).constData(), *m_folder,
                   nativeName(m_name).constData()) != 0) {
        const int error = errno;
        ::unlinkat(*m_folder, nativeName(m_partName).constData(), 0);
        return cannot(QStringLiteral("write"), folder.filePath(m_name), error);
    }
    return {};
}

// --- Scratch ---

OutputFolder::Scratch::Scratch(QString folderPath, int fd)
    : m_folderPath(std::move(folderPath)), m_fd(fd)
{
}

OutputFolder::Scratch::Scratch(Scratch&& other) noexcept
    : m_folderPath(std::move(other.m_folderPath)), m_fd(std::exchange(other.m_fd, -1))
{
}

OutputFolder::Scratch::~Scratch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Status OutputFolder::Scratch::write(const QByteArray& bytes)
{
    if (!writeAll(m_fd, bytes))
        return cannot(QStringLiteral("write a scratch file in"), m_folderPath, errno);
    return {};
}

Status OutputFolder::Scratch::copyTo(File& file, qint64 piece) const
{
    QByteArray buffer(static_cast<qsizetype>(piece), Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(m_fd, buffer.data(), static_cast<size_t>(piece), offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return cannot(QStringLiteral("read the scratch file in"), m_folderPath, errno);
        }
        if (got == 0)
            return {};
        offset += got;
        if (const Status written = file.write(buffer.left(got)); !written)
            return written;
    }
}

} // namespace lumieno
