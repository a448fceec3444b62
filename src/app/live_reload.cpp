/*
 * Runs a handler when files in a game's folders have changed. Notices from the file watcher only
 * restart a countdown; when it runs out, the folders are listed afresh and compared with the
 * listing kept from last time, the first of which the constructor takes. Without watchFileSystem
 * there is no watcher, but noticed can still be called and leads to the same comparison.
 */
#include "live_reload.h"

#include "platform/game_files.h"
#include "platform/host.h"
#include "platform/timer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace lumieno {

namespace {

const QStringList kFolders{QStringLiteral("dat"), QStringLiteral("img"), QStringLiteral("snd")};

// For example "p03" counts, while ".p03.swp" and "p03~" do not.
bool counts(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char('~'));
}

} // namespace

LiveReload::LiveReload(Host& host, QString gameFolder, std::function<void()> changed)
    : m_folder(std::move(gameFolder)), m_changed(std::move(changed)), m_settle(host.createTimer())
{
    m_settle->setInterval(kSettleMs);
    m_settle->setHandler([this] {
        // Turned off first, so that one countdown gives one call of settled.
        m_settle->setEnabled(false);
        settled();
    });
    m_listing = listing();
}

// Defined here because the header only declares QFileSystemWatcher and Timer, and a unique_ptr
// needs the whole type to delete it.
LiveReload::~LiveReload() = default;

void LiveReload::watchFileSystem()
{
    m_watcher = std::make_unique<QFileSystemWatcher>();
    for (const QString& folder : kFolders) {
        const QString path = findGameFile(m_folder, {folder}).path;
        if (QFileInfo(path).isDir())
            m_watcher->addPath(path);
    }
    watchFiles(m_listing);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged,
                     [this] { noticed(false); });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, [this] { noticed(true); });
}

void LiveReload::noticed(bool file)
{
    // Remembered until the folders settle, so a folder notice later in the same burst does not
    // wipe out a file's.
    m_fileWritten = m_fileWritten || file;
    // The countdown starts afresh with every notice.
    m_settle->setEnabled(false);
    m_settle->setEnabled(true);
}

LiveReload::Listing LiveReload::listing() const
{
    Listing files;
    for (const QString& folder : kFolders) {
        const QDir dir(findGameFile(m_folder, {folder}).path);
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (counts(file.fileName()))
                files[file.filePath()] = {file.size(), file.lastModified().toMSecsSinceEpoch()};
        }
    }
    return files;
}

void LiveReload::watchFiles(const Listing& files)
{
    if (!m_watcher)
        return;
    // A file replaced by another of its name is no longer watched: the new
    // one is taken in here.
    QStringList paths;
    const QStringList watched = m_watcher->files();
    for (const auto& file : files) {
        if (!watched.contains(file.first))
            paths << file.first;
    }
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}

void LiveReload::settled()
{
    Listing now = listing();
    watchFiles(now);
    // If only "p03~" came, the listings are equal, no file was written and the handler does not
    // run. A notice of a written file counts even when the listings are equal.
    const bool changed = m_fileWritten || now != m_listing;
    m_fileWritten = false;
    m_listing = std::move(now);
    if (changed && m_changed)
        m_changed();
}

} // namespace lumieno
