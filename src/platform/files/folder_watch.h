#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace lumieno {

// Tells of what happens in a few folders as the file system reports it (Linux
// inotify): an entry of a watched folder made, removed, renamed, written or
// touched, and the folder itself removed or moved. A folder takes one watch
// whatever it holds, so a folder of hundreds of thousands of files costs no
// more to watch than an empty one. The notices come through the event loop.
class FolderWatch
{
public:
    struct Notice
    {
        QString folder;       // the watched folder, as given to watch()
        QString name;         // the entry in it; empty when the notice is of the folder itself
        bool written = false; // the entry's content was written
        // The system lost notices (its queue overflowed): anything may have
        // changed. folder and name are empty then.
        bool lost = false;
    };

    explicit FolderWatch(std::function<void(const Notice&)> noticed);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches exactly these folders from now on, each the folder found at its
    // path now: one made again under the same name is watched anew, and a
    // path that names no folder is left out. A watched folder that is
    // removed leaves the watch by itself.
    void watch(const QStringList& folders);
    // The folders watched now.
    QStringList folders() const;

private:
    void readNotices();

    std::function<void(const Notice&)> m_noticed;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, QString> m_folders; // by watch descriptor
};

} // namespace lumieno
