#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace lumieno {

// A folder held open by its descriptor, and the one way the program puts a
// file into a folder safely, whoever else may write there:
//
// - Replacing a file whole (Replacement): the bytes go to a new file of its
//   own beside the name, ".<name>.<16 hex digits>.part" (created, never
//   opened if it was there, never through a link), and that file is renamed
//   over the name once it is whole. Whatever befalls the program the name
//   holds the old bytes or the new ones, never a part, and whatever stood at
//   the name, a symbolic link included, is replaced and never written
//   through. A durable replacement flushes the file to the disk before the
//   rename and the folder after it, so that a power cut keeps it too.
// - Setting a damaged file aside under the first free name of <name>.bad,
//   <name>.bad.1 and on (kAsideNames names in all), moved or copied there,
//   never over a file that exists.
// - Removing what a replacement cut short by a kill left beside a name.
//
// Every name is that of a file in the folder itself. The failures are
// Failure::Reason::NotWritten; their message is the system's reason in its
// own words ("No space left on device"), for the caller to put into what it
// tells, and their detail says in English what could not be done, naming the
// path ("cannot write /a/b: No space left on device").
class FileFolder
{
public:
    // Whether the folder's own name may be a symbolic link: a config folder
    // that its user keeps elsewhere may be, a folder of files for others to
    // read is never written through one.
    enum class Links
    {
        Followed,
        Refused,
    };
    // Opens the folder, first making it and its parents where they are missing.
    static Result<FileFolder> open(const QString& path, Links links = Links::Followed);
    // Opens the folder only if it is there, making nothing.
    static Result<FileFolder> openExisting(const QString& path, Links links = Links::Followed);

    QString path() const { return m_path; }
    QString filePath(const QString& name) const;
    // What stands at the name, by the type bits of its st_mode, the name
    // itself and not what a link there names; nothing when nothing does.
    std::optional<mode_t> kindAt(const QString& name) const;

    enum class Sync
    {
        Durable, // flushed to the disk: the file, then the rename
        Visible, // whole under its name, but left to the system to flush
    };

    // A file being written in place of another. Given up (its part removed)
    // unless it is committed.
    class Replacement
    {
    public:
        Replacement(Replacement&& other) noexcept;
        Replacement& operator=(Replacement&&) = delete;
        ~Replacement();

        // Gives the new file exactly this mode, whatever the umask (the mode
        // of the file it replaces, say).
        Status keepMode(mode_t mode);
        Status write(const QByteArray& bytes);
        // Puts the file whole in place of whatever stood at its name.
        Status commit();

    private:
        friend class FileFolder;
        Replacement(const FileFolder& folder, QString name, QString partName, int fd, Sync sync);
        Failure failed(const QString& what, int error);
        void giveUp();

        std::shared_ptr<const int> m_folder;
        QString m_folderPath;
        QString m_name;
        QString m_partName;
        int m_fd = -1;
        Sync m_sync;
    };

    // Starts replacing the file at the name with a new one, made with the
    // mode as the umask lets it be.
    Result<Replacement> replace(const QString& name, mode_t mode, Sync sync = Sync::Durable) const;
    // The whole replacement, durable, in one call.
    Status replaceWith(const QString& name, const QByteArray& bytes, mode_t mode) const;
    // Removes what replacements of the name cut short by a kill left beside
    // it: the regular files of this user with the part names of the name,
    // and nothing else. For the one program that writes the file, before it
    // writes.
    void removeLeftParts(const QString& name) const;

    static constexpr int kAsideNames = 1000;
    // The name a damaged file at the name would be set aside under now.
    QString freeAsideName(const QString& name) const;
    // Moves the file at the name aside, under the name preferred when that
    // is still free (one that freeAsideName gave earlier), else the first free
    // one; gives the name it took.
    Result<QString> setAside(const QString& name, const QString& preferred = QString()) const;
    // Writes a copy of a file's bytes under the first free name for setting
    // the file at the name aside, flushed to the disk; gives the name it took.
    Result<QString> copyAside(const QString& name, const QByteArray& bytes) const;

    // A file of no name in the folder, open for reading and writing, made
    // with the mode 0600: the descriptor is the caller's, and the file goes
    // when it is closed.
    Result<int> createUnnamed() const;

private:
    FileFolder(QString path, std::shared_ptr<const int> fd);
    static Result<FileFolder> openMade(const QString& path, Links links);
    Failure cannot(const QString& what, const QString& name, int error) const;

    QString m_path;
    std::shared_ptr<const int> m_fd;
};

// Writes all of the bytes to the descriptor, whatever the system takes at a
// time; false, with errno set, when it cannot.
bool writeAll(int fd, const QByteArray& bytes);

} // namespace lumieno
