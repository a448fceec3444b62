/*
 * Sets up the Qt application and the files on disk that the fuzz targets work with. Paths hang
 * below one temporary folder, made on first use and shared by later calls, so writing a relative
 * path again replaces its earlier contents.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace lumieno::fuzz {

void startQt(int* argc, char*** argv)
{
    // The platform is chosen while QGuiApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings about damaged files would flood the fuzzer's output.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
}

QString scratchFolder()
{
    static QTemporaryDir* dir = new QTemporaryDir();
    return dir->path();
}

QString writeScratchFile(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = scratchFolder() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QString freshStore(const QByteArray& bytes)
{
    const QString root = scratchFolder() + QStringLiteral("/config");
    // Clears out whatever an earlier input left beside the store.
    QDir(root).removeRecursively();
    writeScratchFile(QStringLiteral("config/lumieno/lumieno.ini"), bytes);
    return root;
}

} // namespace lumieno::fuzz
