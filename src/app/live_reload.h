#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>

class QFileSystemWatcher;

namespace lumieno {

class Host;
class Timer;

// Watches a game's dat/, img/ and snd/ for the author's saves: the folders
// themselves (an editor that writes a new file and renames it over the old
// one changes the folder) and every file in them (one that writes in place
// changes the file). Once the folders have been quiet for kSettleMs after a
// notice, the handler runs, once for the whole burst of an editor's save,
// and only when a file was written or the folders' files differ from what
// they were: an editor's own passing files (hidden ones, backups ending in
// "~") do not count.
class LiveReload
{
public:
    static constexpr int kSettleMs = 250;

    LiveReload(Host& host, QString gameFolder, std::function<void()> changed);
    ~LiveReload();

    // Starts taking the file system's notices.
    void watchFileSystem();
    // What a notice calls: a file was written (file) or a folder's entries
    // changed.
    void noticed(bool file);

private:
    // Name, size and time of change of each file that counts.
    using Listing = std::map<QString, std::pair<qint64, qint64>>;
    Listing listing() const;
    void watchFiles(const Listing& files);
    void settled();

    QString m_folder;
    std::function<void()> m_changed;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::unique_ptr<Timer> m_settle;
    Listing m_listing;
    bool m_fileWritten = false;
};

} // namespace lumieno
