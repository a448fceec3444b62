#pragma once

#include "platform/files/file_folder.h"
#include "platform/host/result.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace lumieno {

// A folder that files are written into for someone else to read (the page
// pictures of lumieno-check --pages), safely whoever else can write there:
// every file is written beside its name and renamed over it once it is whole
// (FileFolder::Replacement), so a half-written file never stands under the
// name, and nothing is ever written through a symbolic link planted at a
// name. A link found at the name of a file, or at the folder's own, is left
// alone and the write is refused, saying so.
//
// The failures say in English what went wrong (the detail) and why, in the
// system's words ("No space left on device").
class OutputFolder
{
public:
    // A file being written under a name of its own. Given up (the partial
    // file removed) unless it is committed.
    class File
    {
    public:
        File(File&& other) noexcept = default;

        Status write(const QByteArray& bytes);
        // Puts the file whole in place of whatever stood at its name.
        Status commit();

    private:
        friend class OutputFolder;
        File(const OutputFolder& folder, QString name, FileFolder::Replacement replacement);

        FileFolder m_folder;
        QString m_name;
        FileFolder::Replacement m_replacement;
    };

    // A file of the run's own, with no name in the folder, that is written
    // and read back; it goes when it is let go.
    class Scratch
    {
    public:
        Scratch(Scratch&& other) noexcept;
        ~Scratch();

        Status write(const QByteArray& bytes);
        // Reads it from its start in pieces of at most `piece` bytes; stops
        // at the first failure of take.
        Status copyTo(File& file, qint64 piece = 64 * 1024) const;

    private:
        friend class OutputFolder;
        Scratch(QString folderPath, int fd);

        QString m_folderPath;
        int m_fd = -1;
    };

    // Opens the folder, making it (and its parents) where it is missing.
    static Result<OutputFolder> open(const QString& path);

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    Result<File> create(const QString& name) const;
    Status write(const QString& name, const QByteArray& bytes) const;
    Result<Scratch> scratch() const;

private:
    explicit OutputFolder(FileFolder folder) : m_folder(std::move(folder)) {}
    // Refused: a link, or a folder, at the name.
    Status checkName(const QString& name) const;

    FileFolder m_folder;
};

} // namespace lumieno
