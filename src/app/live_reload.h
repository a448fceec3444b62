#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

class QFileSystemWatcher;

namespace lumieno {

class Host;
class Timer;

// Watches a game's dat/, img/ and snd/ for the author's saves: the folders
// themselves (an editor that writes a new file and renames it over the old
// one changes the folder), every file in them (one that writes in place
// changes the file), and the game folder (a folder deleted and made again,
// as a checkout or a build step does). Once the folders have been quiet for
// kSettleMs after a notice, the handler runs, once for the whole burst of an
// editor's save, and only when a file was written or the folders' files
// differ from what they were: an editor's own passing files (hidden ones,
// backups ending in "~") do not count.
//
// What is watched follows what is there: after every burst the watch is set
// on whatever folder or file came, or came back (a new file of the same
// name), and while the game folder itself is gone it is looked for every
// kMissingPollMs.
class LiveReload
{
public:
    static constexpr int kSettleMs = 250;
    static constexpr int kMissingPollMs = 1000;

    LiveReload(Host& host, QString gameFolder, std::function<void()> changed);
    ~LiveReload();

    // Starts taking the file system's notices.
    void watchFileSystem();
    // What a notice calls: a file was written (file) or a folder's entries
    // changed.
    void noticed(bool file);
    // The folders and files watched now.
    QStringList watchedPaths() const;

private:
    // Size, time of change and file (inode) of each file that counts, by name.
    using Listing = std::map<QString, std::tuple<qint64, qint64, quint64>>;
    Listing listing() const;
    // Sets the watch on every folder and file there now that has none, or
    // whose watch is on a file that has gone.
    void rewatch(const Listing& files);
    void settled();

    QString m_folder;
    std::function<void()> m_changed;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::unique_ptr<Timer> m_settle;
    std::unique_ptr<Timer> m_missingPoll;
    Listing m_listing;
    std::map<QString, quint64> m_watched; // path, and the file its watch is on
    bool m_fileWritten = false;
};

} // namespace lumieno
