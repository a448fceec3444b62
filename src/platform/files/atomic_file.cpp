/*
 * Splits a path into folder and file name and passes the work to FileFolder. When a write or a
 * move fails, the system's reason and the path go into a message for the player, and the English
 * detail is kept.
 */
#include "atomic_file.h"

#include "file_folder.h"

#include <QFileInfo>

namespace lumieno {

Status writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& noun)
{
    const QFileInfo info(path);
    Result<FileFolder> folder = FileFolder::open(info.absolutePath());
    Status written =
        folder ? folder->replaceWith(info.fileName(), bytes, 0600) : Status(folder.failure());
    if (written)
        return {};
    // The three-argument arg fills all places in one pass, so a %1 inside the path stays as it is.
    return failure(Failure::Reason::NotWritten,
                   QStringLiteral("%1を保存できません（%2）: %3").arg(noun, written.error(), path),
                   written.failure().detail);
}

void removeLeftParts(const QString& path)
{
    const QFileInfo info(path);
    // Without the folder there is nothing to remove, so a failed open is passed over in silence.
    if (const Result<FileFolder> folder = FileFolder::openExisting(info.absolutePath()))
        folder->removeLeftParts(info.fileName());
}

Result<QString> setFileAside(const QString& path)
{
    const QFileInfo info(path);
    Result<FileFolder> folder = FileFolder::openExisting(info.absolutePath());
    const Result<QString> aside =
        folder ? folder->setAside(info.fileName()) : Result<QString>(folder.failure());
    if (aside)
        return folder->filePath(aside.value());
    return failure(Failure::Reason::NotWritten,
                   QStringLiteral("ファイルを移せません（%1）: %2").arg(aside.error(), path),
                   aside.failure().detail);
}

} // namespace lumieno
