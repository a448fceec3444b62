#include "program_folder.h"

#include "game_files.h"
#include "native_path.h"
#include "platform/host/command_options.h"
#include "regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

// The path the system resolves a name to (absolute, links followed), as it
// gives it, byte for byte; empty when the name resolves to nothing.
QString resolvedPath(const QByteArray& name)
{
    char* resolved = ::realpath(name.constData(), nullptr);
    if (!resolved)
        return QString();
    QString path = pathFromNative(resolved);
    std::free(resolved);
    return path;
}

QString workingFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? pathFromNative(buffer) : QDir::currentPath();
}

} // namespace

QString programFolder()
{
    // The executable's path as the system names it: a folder whose name is
    // not UTF-8 (a Japanese Windows' game folder) comes back as it is on disk.
    QString exe = resolvedPath("/proc/self/exe");
    if (exe.isEmpty()) {
        const QFileInfo info(QCoreApplication::applicationFilePath());
        exe =
            info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    }
    QString folder = exe.left(std::max<qsizetype>(exe.lastIndexOf(QLatin1Char('/')), 1));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

Status checkGameFolder(const QString& folder)
{
    const QString named = quotedWord(folder);
    struct stat info = {};
    if (folder.isEmpty() || ::stat(nativePath(folder).constData(), &info) != 0) {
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
    if (const QString canonical = resolvedPath(nativePath(folder)); !canonical.isEmpty())
        return canonical;
    return QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : workingFolder() + u'/' + folder);
}

} // namespace lumieno
