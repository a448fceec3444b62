#include "folder_watch.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace lumieno {

namespace {

// What a watched folder tells: its entries made, removed, renamed, written
// and touched, and the folder itself removed or moved. Only a folder is
// watched, and a link at the path is not followed.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                           IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

} // namespace

FolderWatch::FolderWatch(std::function<void(const Notice&)> noticed)
    : m_noticed(std::move(noticed)), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readNotices(); });
}

FolderWatch::~FolderWatch()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderWatch::watch(const QStringList& folders)
{
    if (m_fd < 0)
        return;
    // A folder already watched gives its own watch back (renamed, it keeps
    // it under its new path); the watches no folder asks for any more go.
    std::map<int, QString> watched;
    for (const QString& folder : folders) {
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kMask);
        if (wd >= 0)
            watched[wd] = folder;
    }
    for (const auto& [wd, folder] : m_folders) {
        if (!watched.contains(wd))
            inotify_rm_watch(m_fd, wd);
    }
    m_folders = std::move(watched);
}

QStringList FolderWatch::folders() const
{
    QStringList folders;
    for (const auto& [wd, folder] : m_folders)
        folders << folder;
    return folders;
}

void FolderWatch::readNotices()
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            offset += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                m_noticed({QString(), QString(), false, true});
                continue;
            }
            const auto folder = m_folders.find(event.wd);
            if (folder == m_folders.end())
                continue;
            const QString path = folder->second;
            // A folder removed, or on a file system that went, is watched no
            // more.
            if (event.mask & IN_IGNORED)
                m_folders.erase(folder);
            const QString entry =
                event.len > 0 ? QFile::decodeName(QByteArray(name, static_cast<qsizetype>(qstrnlen(name, event.len))))
                              : QString();
            m_noticed({path, entry, (event.mask & IN_MODIFY) != 0, false});
        }
    }
}

} // namespace lumieno
