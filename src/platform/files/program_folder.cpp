#include "program_folder.h"

#include "game_files.h"
#include "platform/host/command_options.h"
#include "regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace lumieno {

QString programFolder()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString resolved = exe.canonicalFilePath();
    QString folder =
        QFileInfo(resolved.isEmpty() ? exe.absoluteFilePath() : resolved).absolutePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

Status checkGameFolder(const QString& folder)
{
    const QString named = quotedWord(folder);
    struct stat info = {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        const int error = folder.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
            return failure(Failure::Reason::Missing,
                           QStringLiteral("no such game folder: %1").arg(named));
        return failure(Failure::Reason::Unreadable,
                       QStringLiteral("cannot reach the game folder %1: %2")
                           .arg(named, QString::fromLocal8Bit(std::strerror(error))));
    }
    if (!S_ISDIR(info.st_mode))
        return failure(Failure::Reason::NotAFile,
                       QStringLiteral("no such game folder: %1 is not a folder").arg(named));

    // The one name a game must have: the chapter a new game opens, found as
    // every name of a game is.
    const QString prologue = QStringLiteral("dat/p00");
    QFile file;
    const Status opened = openRegularFile(
        file, findGameFile(folder, {QStringLiteral("dat"), QStringLiteral("p00")}).path, prologue);
    if (opened)
        return {};
    switch (opened.reason()) {
    case Failure::Reason::Missing:
        return failure(
            Failure::Reason::Missing,
            QStringLiteral("%1 holds no game: there is no %2 in it").arg(named, prologue));
    case Failure::Reason::NotAFile:
        return failure(
            Failure::Reason::NotAFile,
            QStringLiteral("%1 holds no game: its %2 is not a regular file").arg(named, prologue));
    default:
        return failure(Failure::Reason::Unreadable,
                       QStringLiteral("%1 holds a game that cannot be read: its %2 does not open")
                           .arg(named, prologue));
    }
}

QString canonicalFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace lumieno
