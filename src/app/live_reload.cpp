#include "live_reload.h"

#include "platform/files/game_files.h"
#include "platform/host/host.h"
#include "platform/host/timer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

#include <sys/stat.h>

namespace lumieno {

namespace {

const QStringList kFolders{QStringLiteral("dat"), QStringLiteral("img"), QStringLiteral("snd")};

bool counts(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char('~'));
}

// The file at the path (its inode), or 0 when there is none; a link is
// followed, as the watch follows it.
quint64 fileAt(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return static_cast<quint64>(status.st_ino);
}

} // namespace

LiveReload::LiveReload(Host& host, QString gameFolder, std::function<void()> changed)
    : m_folder(std::move(gameFolder)), m_changed(std::move(changed)), m_settle(host.createTimer()),
      m_missingPoll(host.createTimer())
{
    m_settle->setInterval(kSettleMs);
    m_settle->setHandler([this] {
        m_settle->setEnabled(false);
        settled();
    });
    m_missingPoll->setInterval(kMissingPollMs);
    m_missingPoll->setHandler([this] { settled(); });
    m_listing = listing();
}

LiveReload::~LiveReload() = default;

void LiveReload::watchFileSystem()
{
    m_watcher = std::make_unique<QFileSystemWatcher>();
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged,
                     [this] { noticed(false); });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, [this] { noticed(true); });
    rewatch(m_listing);
}

void LiveReload::noticed(bool file)
{
    m_fileWritten = m_fileWritten || file;
    // The countdown starts afresh with every notice.
    m_settle->setEnabled(false);
    m_settle->setEnabled(true);
}

QStringList LiveReload::watchedPaths() const
{
    return m_watcher ? m_watcher->directories() + m_watcher->files() : QStringList();
}

LiveReload::Listing LiveReload::listing() const
{
    Listing files;
    for (const QString& folder : kFolders) {
        const QDir dir(findGameFile(m_folder, {folder}).path);
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (counts(file.fileName()))
                files[file.filePath()] = {file.size(), file.lastModified().toMSecsSinceEpoch(),
                                          fileAt(file.filePath())};
        }
    }
    return files;
}

void LiveReload::rewatch(const Listing& files)
{
    if (!m_watcher)
        return;
    std::map<QString, quint64> wanted;
    if (const quint64 game = fileAt(m_folder))
        wanted[m_folder] = game;
    for (const QString& folder : kFolders) {
        const QString path = findGameFile(m_folder, {folder}).path;
        if (QFileInfo(path).isDir())
            wanted[path] = fileAt(path);
    }
    for (const auto& [path, file] : files)
        wanted[path] = std::get<2>(file);

    // A watch stays on the file it was set on: one whose path now names
    // another file (a folder made again, a file renamed over) is set anew.
    // The watcher drops by itself the watches of files that went.
    const QStringList watchedNow = watchedPaths();
    const QSet<QString> watched(watchedNow.begin(), watchedNow.end());
    QStringList gone;
    for (const auto& [path, file] : m_watched) {
        const auto now = wanted.find(path);
        if (watched.contains(path) && (now == wanted.end() || now->second != file))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const auto& [path, file] : wanted) {
        if (!watched.contains(path) || gone.contains(path))
            added << path;
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
    m_watched = std::move(wanted);
    // Nothing tells of a game folder that comes back: it is looked for.
    m_missingPoll->setEnabled(!m_watched.contains(m_folder));
}

void LiveReload::settled()
{
    Listing now = listing();
    rewatch(now);
    const bool changed = m_fileWritten || now != m_listing;
    m_fileWritten = false;
    m_listing = std::move(now);
    if (changed && m_changed)
        m_changed();
}

} // namespace lumieno
