/*
 * Finds the executable's real folder and builds paths below it by plain joining, with no check
 * that they exist.
 */
#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumieno {

QString programFolder()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString resolved = exe.canonicalFilePath();
    QString folder =
        QFileInfo(resolved.isEmpty() ? exe.absoluteFilePath() : resolved).absolutePath();
    // A root folder "/" is kept whole, as the loop stops at one character.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString gamePath(const QString& folder, std::initializer_list<QString> parts)
{
    QString path = folder;
    for (const QString& part : parts) {
        path += QLatin1Char('/');
        path += part;
    }
    return path;
}

} // namespace lumieno
