#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace lumieno {

class FolderWatch;
class Host;
class Timer;

// Watches a game's dat/, img/ and snd/ for the author's saves, and the game
// folder for those folders deleted and made again (as a checkout or a build
// step does). Only the four folders are watched, whatever they hold: each
// tells of its entries made, removed, renamed over and written. Once the
// folders have been quiet for kSettleMs after a notice, the handler runs,
// once for the whole burst of an editor's save, and only when a file of the
// game was written, came, went or was replaced, or a folder came or went: an
// editor's own passing files (hidden ones, backups ending in "~") do not
// count.
//
// What is watched follows what is there: after every burst the watch is set
// on whatever folder came, or came back, and while the game folder itself is
// gone, or cannot be watched, it is looked at every kMissingPollMs (which
// sees files come and go, not a file written in place). Nothing is done for each file:
// a game of hundreds of thousands of files costs one reading of its folders'
// names when the watch begins and at the end of every burst.
class LiveReload
{
public:
    static constexpr int kSettleMs = 250;
    static constexpr int kMissingPollMs = 1000;

    LiveReload(Host& host, QString gameFolder, std::function<void()> changed);
    ~LiveReload();

    // Starts taking the file system's notices.
    void watchFileSystem();
    // What a notice that names no file calls: a file was written (file), or
    // some folder's entries changed, which the end of the burst compares
    // with what they were by their names.
    void noticed(bool file);
    // The folders watched now.
    QStringList watchedPaths() const;

private:
    // The game folder and the dat/, img/ and snd/ found in it now, each with
    // the folder (inode) it is.
    using Folders = std::map<QString, quint64>;
    Folders folders() const;
    // The names of the files of the folders that count, in one number.
    quint64 entryNames(const Folders& folders) const;
    void entryNoticed(const QString& folder, const QString& name, bool written, bool lost);
    void rewatch(const Folders& folders);
    void restartSettling();
    void settled();

    QString m_folder;
    std::function<void()> m_changed;
    std::unique_ptr<FolderWatch> m_watch;
    std::unique_ptr<Timer> m_settle;
    std::unique_ptr<Timer> m_missingPoll;
    Folders m_folders;
    quint64 m_entryNames = 0;
    bool m_fileWritten = false;
    bool m_entryChanged = false; // a file of the game came, went or was replaced
};

} // namespace lumieno
