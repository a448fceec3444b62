/*
 * Creates, renames and removes files through a folder descriptor held open, so the work stays in
 * the folder that was opened even if its path later names another. A replacement runs from
 * replace, which makes the part file, through write to commit, which renames the part over the
 * name; a step that fails, or an object dropped before commit, removes the part. System errors
 * travel as numbers to cannotAt, which turns them into a message and a detail.
 */
#include "file_folder.h"

#include "native_path.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

// How many part names beside a file are tried before giving up.
constexpr int kPartAttempts = 100;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The tag is padded to 16 hex digits, so 255 gives 00000000000000ff and all parts of one name have
// the same length, which removeLeftParts checks.
QString partFileName(const QString& name, quint64 tag)
{
    return QStringLiteral(".%1.%2.part").arg(name).arg(tag, 16, 16, QLatin1Char('0'));
}

// <name>.bad, then <name>.bad.1 and on.
QString asideName(const QString& name, int n)
{
    return n == 0 ? name + QStringLiteral(".bad") : name + QStringLiteral(".bad.%1").arg(n);
}

bool isFolder(const QString& path)
{
    struct stat info = {};
    return ::stat(nativePath(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder and the parents it lacks; gives the system's error, or 0.
int makeFolders(const QString& path)
{
    // The folder itself is tried first and its parents only on ENOENT: for /a/b/c with only /a
    // there, the first mkdir fails, the inner call makes /a/b, and the second mkdir makes c.
    if (::mkdir(nativePath(path).constData(), 0777) == 0)
        return 0;
    const int error = errno;
    if (error == EEXIST)
        return isFolder(path) ? 0 : EEXIST;
    const QString parent = QFileInfo(path).path();
    if (error != ENOENT || parent == path)
        return error;
    if (const int made = makeFolders(parent); made != 0)
        return made;
    // Another process may have made the folder since the first try, so EEXIST is again a success
    // if a folder stands there.
    if (::mkdir(nativePath(path).constData(), 0777) == 0 || (errno == EEXIST && isFolder(path)))
        return 0;
    return errno;
}

Failure cannotAt(const QString& what, const QString& path, int error)
{
    return failure(Failure::Reason::NotWritten, reasonOf(error),
                   QStringLiteral("cannot %1 %2: %3").arg(what, path, reasonOf(error)));
}

} // namespace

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
        // The system may take fewer bytes than asked: of 100, a call that takes 60 leaves 40 for
        // the next round.
        data += written;
        left -= written;
    }
    return true;
}

FileFolder::FileFolder(QString path, std::shared_ptr<const int> fd)
    : m_path(std::move(path)), m_fd(std::move(fd))
{
}

Result<FileFolder> FileFolder::open(const QString& path, Links links)
{
    const QString clean = QDir::cleanPath(path);
    if (const int error = makeFolders(clean); error != 0)
        return cannotAt(QStringLiteral("make the folder"), clean, error);
    return openMade(clean, links);
}

Result<FileFolder> FileFolder::openExisting(const QString& path, Links links)
{
    return openMade(QDir::cleanPath(path), links);
}

// The path must come in cleaned: with a trailing slash the system would follow a link in spite of
// O_NOFOLLOW. That flag covers the last part of the path only; links among the parents are still
// followed.
Result<FileFolder> FileFolder::openMade(const QString& clean, Links links)
{
    const int fd =
        ::open(nativePath(clean).constData(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0)
        return cannotAt(QStringLiteral("open the folder"), clean, errno);
    // Copies of the folder and its replacements share the descriptor, so a Replacement may outlive
    // the FileFolder that made it; the deleter closes it when the last holder goes.
    return FileFolder(clean, std::shared_ptr<const int>(new int(fd), [](const int* descriptor) {
                          ::close(*descriptor);
                          delete descriptor;
                      }));
}

QString FileFolder::filePath(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

Failure FileFolder::cannot(const QString& what, const QString& name, int error) const
{
    return cannotAt(what, filePath(name), error);
}

std::optional<mode_t> FileFolder::kindAt(const QString& name) const
{
    struct stat info = {};
    if (::fstatat(*m_fd, nativePath(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info.st_mode & S_IFMT;
}

// --- replacing a file ---

Result<FileFolder::Replacement> FileFolder::replace(const QString& name, mode_t mode,
                                                    Sync sync) const
{
    int error = EEXIST;
    for (int attempt = 0; attempt < kPartAttempts; ++attempt) {
        const QString part = partFileName(name, QRandomGenerator::global()->generate64());
        const int fd = ::openat(*m_fd, nativePath(part).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return Replacement(*this, name, part, fd, sync);
        error = errno;
        // Only a name already taken is worth another random tag; any other error ends the loop at
        // once.
        if (error != EEXIST)
            break;
    }
    return cannot(error == EEXIST ? QStringLiteral("find a free name beside")
                                  : QStringLiteral("write"),
                  name, error);
}

Status FileFolder::replaceWith(const QString& name, const QByteArray& bytes, mode_t mode) const
{
    Result<Replacement> file = replace(name, mode);
    if (!file)
        return file.failure();
    if (const Status written = file->write(bytes); !written)
        return written;
    return file->commit();
}

void FileFolder::removeLeftParts(const QString& name) const
{
    const QString prefix = QLatin1Char('.') + name + QLatin1Char('.');
    const qsizetype length = partFileName(name, 0).size();
    // The name may hold what a pattern would take for wildcards: it is
    // compared as it is.
    QDirIterator parts(m_path, {QStringLiteral(".*.part")},
                       QDir::Files | QDir::Hidden | QDir::System);
    while (parts.hasNext()) {
        const QString part = QFileInfo(parts.next()).fileName();
        // For the name save the prefix .save. has 6 characters and the length is 27. A part of
        // save.bak begins the same way but is 31 long, so it is left alone.
        bool ours = part.size() == length && part.startsWith(prefix);
        for (const QChar c : part.mid(prefix.size(), 16))
            ours = ours && (c.isDigit() || (c >= u'a' && c <= u'f'));
        struct stat info = {};
        // Type and owner are read without following a link, so a link with a fitting name is not a
        // regular file and stays.
        if (ours &&
            ::fstatat(*m_fd, nativePath(part).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlinkat(*m_fd, nativePath(part).constData(), 0);
    }
}

FileFolder::Replacement::Replacement(const FileFolder& folder, QString name, QString partName,
                                     int fd, Sync sync)
    : m_folder(folder.m_fd), m_folderPath(folder.m_path), m_name(std::move(name)),
      m_partName(std::move(partName)), m_fd(fd), m_sync(sync)
{
}

// The source is left with -1 as its descriptor, so its destructor neither closes the file nor
// removes the part that now belongs to this object.
FileFolder::Replacement::Replacement(Replacement&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_folderPath(std::move(other.m_folderPath)),
      m_name(std::move(other.m_name)), m_partName(std::move(other.m_partName)),
      m_fd(std::exchange(other.m_fd, -1)), m_sync(other.m_sync)
{
}

FileFolder::Replacement::~Replacement()
{
    giveUp();
}

// An m_fd of -1 marks an object that is finished or moved from, so calling this again does
// nothing.
void FileFolder::Replacement::giveUp()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlinkat(*m_folder, nativePath(m_partName).constData(), 0);
}

// The error comes in as a number because closing and removing the part may change errno.
Failure FileFolder::Replacement::failed(const QString& what, int error)
{
    giveUp();
    return cannotAt(what, m_folderPath + QLatin1Char('/') + m_name, error);
}

Status FileFolder::Replacement::keepMode(mode_t mode)
{
    if (m_fd < 0)
        return failed(QStringLiteral("write"), EBADF);
    // The umask does not touch fchmod: under 022 a file created with 0666 has 0644 until
    // keepMode(0666) gives it 0666.
    if (::fchmod(m_fd, mode) != 0)
        return failed(QStringLiteral("set the mode of"), errno);
    return {};
}

Status FileFolder::Replacement::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return failed(QStringLiteral("write"), EBADF);
    if (!writeAll(m_fd, bytes))
        return failed(QStringLiteral("write"), errno);
    return {};
}

Status FileFolder::Replacement::commit()
{
    if (m_fd < 0)
        return failed(QStringLiteral("write"), EBADF);
    // Flushed before the rename: otherwise a power cut could leave the name on a file whose bytes
    // never reached the disk.
    if (m_sync == Sync::Durable && ::fsync(m_fd) != 0)
        return failed(QStringLiteral("flush"), errno);
    // Closed here, so that a failure of the last write is seen; the part
    // then goes as when it is given up.
    const int fd = std::exchange(m_fd, -1);
    // With m_fd already -1 giveUp would do nothing, so the part is removed here.
    const auto removePart = [this](int error) {
        ::unlinkat(*m_folder, nativePath(m_partName).constData(), 0);
        return cannotAt(QStringLiteral("write"), m_folderPath + QLatin1Char('/') + m_name, error);
    };
    if (::close(fd) != 0)
        return removePart(errno);
    // The rename replaces whatever stands at the name; it never follows it.
    if (::renameat(*m_folder, nativePath(m_partName).constData(), *m_folder,
                   nativePath(m_name).constData()) != 0)
        return removePart(errno);
    // The rename itself reaches the disk.
    if (m_sync == Sync::Durable)
        ::fsync(*m_folder);
    return {};
}

Result<int> FileFolder::createUnnamed() const
{
    int fd = ::openat(*m_fd, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    // EISDIR comes from a kernel that does not know O_TMPFILE and sees only a folder opened for
    // writing.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a named one, unnamed at once.
        const QString name =
            partFileName(QStringLiteral("unnamed"), QRandomGenerator::global()->generate64());
        fd = ::openat(*m_fd, nativePath(name).constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::unlinkat(*m_fd, nativePath(name).constData(), 0);
    }
    if (fd < 0)
        return cannotAt(QStringLiteral("make a scratch file in"), m_path, errno);
    return fd;
}

// --- setting a file aside ---

QString FileFolder::freeAsideName(const QString& name) const
{
    for (int n = 0; n < kAsideNames; ++n) {
        if (!kindAt(asideName(name, n)))
            return asideName(name, n);
    }
    // With .bad to .bad.999 all taken this gives .bad.1000, which has not been looked at and which
    // setAside tries only when it is passed as preferred.
    return asideName(name, kAsideNames);
}

Result<QString> FileFolder::setAside(const QString& name, const QString& preferred) const
{
    QStringList names;
    if (!preferred.isEmpty())
        names.append(preferred);
    for (int n = 0; n < kAsideNames; ++n)
        names.append(asideName(name, n));
    int error = EEXIST;
    for (const QString& aside : names) {
        // RENAME_NOREPLACE makes the test and the move one step, so a file that appears at the new
        // name meanwhile is not overwritten. Only EEXIST leads on to the next name; a missing
        // source, say, ends the loop.
        if (::renameat2(*m_fd, nativePath(name).constData(), *m_fd, nativePath(aside).constData(),
                        RENAME_NOREPLACE) == 0)
            return aside;
        error = errno;
        if (error != EEXIST)
            break;
    }
    return cannot(QStringLiteral("move aside"), name, error);
}

Result<QString> FileFolder::copyAside(const QString& name, const QByteArray& bytes) const
{
    for (int n = 0; n < kAsideNames; ++n) {
        const QString aside = asideName(name, n);
        const int fd = ::openat(*m_fd, nativePath(aside).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return cannot(QStringLiteral("write"), aside, errno);
        const bool whole = writeAll(fd, bytes) && ::fsync(fd) == 0;
        // Kept before close and unlinkat can change it.
        const int error = errno;
        ::close(fd);
        // A copy cut short is removed, so that it cannot pass for a whole one.
        if (!whole) {
            ::unlinkat(*m_fd, nativePath(aside).constData(), 0);
            return cannot(QStringLiteral("write"), aside, error);
        }
        return aside;
    }
    return cannot(QStringLiteral("find a free name beside"), name, EEXIST);
}

} // namespace lumieno
