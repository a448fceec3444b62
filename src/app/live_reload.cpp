#include "live_reload.h"

#include "platform/files/folder_watch.h"
#include "platform/files/game_files.h"
#include "platform/host/host.h"
#include "platform/host/timer.h"

#include <QFile>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

namespace {

const QStringList kFolders{QStringLiteral("dat"), QStringLiteral("img"), QStringLiteral("snd")};

bool counts(QStringView name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char('~'));
}

// The folder at the path (its inode), or 0 when there is none; a link is
// followed, as finding a game's name follows it.
quint64 folderAt(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return 0;
    return static_cast<quint64>(status.st_ino);
}

// The names of the files in a folder that count, each with the folder's
// path, summed as hashes: the same names in any order give the same number,
// and a name that came, went or changed its case another. No entry is
// looked at beyond its name and its type.
quint64 namesIn(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    const size_t seed = qHash(folder);
    quint64 sum = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_DIR)
            continue;
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.') || name.endsWith('~'))
            continue;
        sum += qHash(name, seed) | 1;
    }
    ::closedir(dir);
    return sum;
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
    m_folders = folders();
    m_entryNames = entryNames(m_folders);
}

// Defined here because the header only declares QFileSystemWatcher and Timer, and a unique_ptr
// needs the whole type to delete it.
LiveReload::~LiveReload() = default;

void LiveReload::watchFileSystem()
{
    m_watch = std::make_unique<FolderWatch>([this](const FolderWatch::Notice& notice) {
        entryNoticed(notice.folder, notice.name, notice.written, notice.lost);
    });
    rewatch(m_folders);
}

void LiveReload::noticed(bool file)
{
    m_fileWritten = m_fileWritten || file;
    restartSettling();
}

void LiveReload::entryNoticed(const QString& folder, const QString& name, bool written, bool lost)
{
    if (lost) {
        // Whatever came in the notices lost is read anew.
        noticed(true);
        return;
    }
    // In the game folder itself only its folders count, which the end of the
    // burst finds again; in dat/, img/ and snd/ the files that count, and the
    // folder itself.
    if (folder != m_folder && !name.isEmpty()) {
        if (!counts(name))
            return;
        m_entryChanged = true;
    }
    noticed(written);
}

void LiveReload::restartSettling()
{
    // The countdown starts afresh with every notice.
    m_settle->setEnabled(false);
    m_settle->setEnabled(true);
}

QStringList LiveReload::watchedPaths() const
{
    return m_watch ? m_watch->folders() : QStringList();
}

LiveReload::Folders LiveReload::folders() const
{
    Folders found;
    if (const quint64 game = folderAt(m_folder))
        found[m_folder] = game;
    else
        return found;
    for (const QString& folder : kFolders) {
        const QString path = findGameFile(m_folder, {folder}).path;
        if (const quint64 inode = folderAt(path))
            found[path] = inode;
    }
    return found;
}

quint64 LiveReload::entryNames(const Folders& folders) const
{
    quint64 sum = 0;
    for (const auto& [path, inode] : folders) {
        if (path != m_folder)
            sum += namesIn(path);
    }
    return sum;
}

void LiveReload::rewatch(const Folders& folders)
{
    if (!m_watch)
        return;
    QStringList paths;
    for (const auto& [path, inode] : folders)
        paths << path;
    m_watch->watch(paths);
    // Nothing tells of a game folder that comes back, or of one the system
    // cannot watch: it is looked at.
    m_missingPoll->setEnabled(!m_watch->folders().contains(m_folder));
}

void LiveReload::settled()
{
    Folders now = folders();
    const quint64 names = entryNames(now);
    rewatch(now);
    const bool changed =
        m_fileWritten || m_entryChanged || now != m_folders || names != m_entryNames;
    m_fileWritten = false;
    m_entryChanged = false;
    m_folders = std::move(now);
    m_entryNames = names;
    if (changed && m_changed)
        m_changed();
}

} // namespace lumieno
