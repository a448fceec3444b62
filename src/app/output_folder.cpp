/*
 * Writes files into a folder by way of FileFolder, refusing names where a link or a folder stands,
 * and words each failure for the user. A file goes through create, write and commit, in that
 * order, and OutputFolder::write does the three in one call. Scratch works beside this on a bare
 * descriptor: it collects bytes whose place in a file comes later, and copyTo feeds them into a
 * File piece by piece.
 */
#include "output_folder.h"

#include "platform/files/native_path.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

// The Japanese sentence is for the user and the bare detail is kept beside it, which is what
// writePages reports.
Failure notWritten(const QString& detail)
{
    return failure(Failure::Reason::NotWritten,
                   QStringLiteral("ファイルを書き込めません: %1").arg(detail), detail);
}

// Takes over only the detail, so the Japanese sentence is never wrapped in another one.
Failure notWritten(const Failure& why)
{
    return notWritten(why.detail);
}

QString linkLeftAlone(const QString& path)
{
    return QStringLiteral("%1 is a symbolic link: it is left alone, and nothing is written "
                          "through it")
        .arg(path);
}

} // namespace

Result<OutputFolder> OutputFolder::open(const QString& path)
{
    Result<FileFolder> folder = FileFolder::open(path, FileFolder::Links::Refused);
    if (folder)
        return OutputFolder(std::move(folder.value()));
    // The folder is already refused here; what follows only looks for a plainer reason. The path
    // is cleaned because lstat on "out/" would follow a link named out, while "out" shows the link
    // itself.
    const QString clean = QDir::cleanPath(path);
    struct stat status = {};
    if (::lstat(nativePath(clean).constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            return notWritten(linkLeftAlone(clean));
        if (!S_ISDIR(status.st_mode))
            return notWritten(QStringLiteral("%1 is not a folder").arg(clean));
    }
    return notWritten(folder.failure());
}

// A name with nothing at it passes, and so does an ordinary file, which commit replaces. A link
// has to be caught here because the rename would put the new file in its place instead of leaving
// it alone.
Status OutputFolder::checkName(const QString& name) const
{
    const std::optional<mode_t> kind = m_folder.kindAt(name);
    if (kind == S_IFLNK)
        return notWritten(linkLeftAlone(filePath(name)));
    if (kind == S_IFDIR)
        return notWritten(QStringLiteral("%1 is a folder").arg(filePath(name)));
    return {};
}

Result<OutputFolder::File> OutputFolder::create(const QString& name) const
{
    if (const Status free = checkName(name); !free)
        return free.failure();
    // Pictures for others to read, as any file the user makes; left to the
    // system to flush, as the rest of a run's output is.
    Result<FileFolder::Replacement> replacement =
        m_folder.replace(name, 0666, FileFolder::Sync::Visible);
    if (!replacement)
        return notWritten(replacement.failure());
    return File(*this, name, std::move(replacement.value()));
}

Status OutputFolder::write(const QString& name, const QByteArray& bytes) const
{
    Result<File> file = create(name);
    if (!file)
        return file.failure();
    // Returning early lets the File go uncommitted, which removes its partial file.
    if (const Status written = file->write(bytes); !written)
        return written;
    return file->commit();
}

Result<OutputFolder::Scratch> OutputFolder::scratch() const
{
    const Result<int> fd = m_folder.createUnnamed();
    if (!fd)
        return notWritten(fd.failure());
    // The Scratch owns the descriptor from here on and closes it.
    return Scratch(path(), fd.value());
}

// --- File ---

OutputFolder::File::File(const OutputFolder& folder, QString name,
                         FileFolder::Replacement replacement)
    : m_folder(folder.m_folder), m_name(std::move(name)), m_replacement(std::move(replacement))
{
}

Status OutputFolder::File::write(const QByteArray& bytes)
{
    if (const Status written = m_replacement.write(bytes); !written)
        return notWritten(written.failure());
    return {};
}

// Looks at the name a second time, since create looked before the bytes were written. On a refusal
// the partial file goes at once, not when this File is let go, and the File cannot be used again.
Status OutputFolder::File::commit()
{
    // What was planted at the name meanwhile is left alone too.
    if (const Status free = OutputFolder(m_folder).checkName(m_name); !free) {
        // The part goes with the replacement, given up.
        FileFolder::Replacement given = std::move(m_replacement);
        return free;
    }
    if (const Status committed = m_replacement.commit(); !committed)
        return notWritten(committed.failure());
    return {};
}

// --- Scratch ---

OutputFolder::Scratch::Scratch(QString folderPath, int fd)
    : m_folderPath(std::move(folderPath)), m_fd(fd)
{
}

// The source is left with -1, so that only one of the two closes the descriptor.
OutputFolder::Scratch::Scratch(Scratch&& other) noexcept
    : m_folderPath(std::move(other.m_folderPath)), m_fd(std::exchange(other.m_fd, -1))
{
}

OutputFolder::Scratch::~Scratch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// The caller passes errno by value, so building the text here cannot change it.
Failure scratchFailure(const QString& what, const QString& folder, int error)
{
    return notWritten(QStringLiteral("cannot %1 %2: %3")
                          .arg(what, folder, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

Status OutputFolder::Scratch::write(const QByteArray& bytes)
{
    if (!writeAll(m_fd, bytes))
        return scratchFailure(QStringLiteral("write a scratch file in"), m_folderPath, errno);
    return {};
}

// Reads with pread, which leaves the descriptor's position where the writes left it. The piece
// must be above 0, since a read of 0 bytes is taken for the end of the file.
Status OutputFolder::Scratch::copyTo(File& file, qint64 piece) const
{
    QByteArray buffer(static_cast<qsizetype>(piece), Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(m_fd, buffer.data(), static_cast<size_t>(piece), offset);
        if (got < 0) {
            // Interrupted by a signal: the offset has not moved, so the same piece is asked for
            // again.
            if (errno == EINTR)
                continue;
            return scratchFailure(QStringLiteral("read the scratch file in"), m_folderPath, errno);
        }
        if (got == 0)
            return {};
        // Moves on by what was really read, so a short read loses nothing: 150000 bytes in pieces
        // of 65536 come as 65536, 65536 and 18928, and the next read gives 0 and ends the copy.
        offset += got;
        if (const Status written = file.write(buffer.left(got)); !written)
            return written;
    }
}

} // namespace lumieno
