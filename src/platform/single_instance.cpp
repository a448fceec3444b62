#include "single_instance.h"

#include "message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace lumieno {

namespace {

using Clock = std::chrono::steady_clock;

// A later start asks with the one request and is answered with the one answer.
constexpr QByteArrayView kRequest = "show\n";
constexpr QByteArrayView kAnswer = "shown\n";
// What a peer may send before it is dropped, and how many may be waiting.
constexpr qsizetype kMaxRequest = 16;
constexpr std::size_t kMaxPeers = 8;
// How often a later start tries to reach the running one while that one may
// still be setting up its socket.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// The socket's address: its path, or, where that is too long for a socket
// address, the same file reached through an open descriptor of its folder.
std::optional<sockaddr_un> socketAddress(const QString& folder, const QString& file, int folderFd)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QByteArray path = nativeName(folder + QLatin1Char('/') + file);
    if (path.size() >= qsizetype(sizeof(address.sun_path)) && folderFd >= 0)
        path = "/proc/self/fd/" + QByteArray::number(folderFd) + '/' + nativeName(file);
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    return address;
}

int openFolder(const QString& folder)
{
    return ::open(nativeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool isSameUser(int fd)
{
    ucred peer = {};
    socklen_t length = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::geteuid();
}

// Sends a short message; a peer that has gone away is no signal that ends
// this program (SIGPIPE), only a failed send.
bool sendAll(int fd, QByteArrayView message)
{
    return ::send(fd, message.data(), static_cast<std::size_t>(message.size()), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(message.size());
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

struct SingleInstance::Peer
{
    int fd = -1;
    QByteArray received;
    std::unique_ptr<QSocketNotifier> notifier;
};

SingleInstance::SingleInstance(QString folder)
    : m_folder(std::move(folder)), m_name(QFileInfo(m_folder).fileName()),
      m_onShow([] { bringToFront(innermostWindow()); })
{
}

SingleInstance::~SingleInstance()
{
    while (!m_peers.empty())
        dropPeer(m_peers.begin()->first);
    m_listening.reset();
    closeFd(m_listenFd);
    // The socket goes before the lock, so that the next first start never
    // finds the lock free and the socket still in use.
    if (m_boundSocket)
        ::unlink(nativeName(m_folder + QLatin1Char('/') + m_name + QStringLiteral(".socket"))
                     .constData());
    closeFd(m_folderFd);
    closeFd(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!QDir().mkpath(m_folder)) {
        m_problem = failure(Failure::Reason::NotWritten,
                            QStringLiteral("フォルダを作れません: ") + m_folder);
        return Claim::Unguarded;
    }
    const QString lockPath = m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock");
    // Opened for reading, which flock needs no more than; never a pipe's wait.
    m_lockFd = ::open(nativeName(lockPath).constData(),
                      O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info = {};
    if (m_lockFd < 0 || ::fstat(m_lockFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        closeFd(m_lockFd);
        m_problem = failure(Failure::Reason::NotWritten,
                            QStringLiteral("ロックファイルを作れません: ") + lockPath);
        return Claim::Unguarded;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        closeFd(m_lockFd);
        if (taken)
            return Claim::Running;
        m_problem =
            failure(Failure::Reason::NotWritten, QStringLiteral("ロックを取れません: ") + lockPath);
        return Claim::Unguarded;
    }
    if (Status listening = listen(); !listening)
        m_problem = listening.failure();
    return Claim::First;
}

Status SingleInstance::listen()
{
    const QString file = m_name + QStringLiteral(".socket");
    const QString path = m_folder + QLatin1Char('/') + file;
    const auto notListening = [&] {
        closeFd(m_listenFd);
        return failure(Failure::Reason::NotWritten,
                       QStringLiteral("ソケットを開けません: ") + path);
    };
    m_folderFd = openFolder(m_folder);
    const std::optional<sockaddr_un> address = socketAddress(m_folder, file, m_folderFd);
    if (!address)
        return notListening();
    // Holding the lock, any socket found here was left by a process that
    // ended without removing it. Anything else is no one's to remove.
    struct stat info = {};
    if (::lstat(nativeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(nativeName(path).constData());

    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return notListening();
    const mode_t oldMask = ::umask(0077);
    const bool bound =
        ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
    ::umask(oldMask);
    if (!bound)
        return notListening();
    m_boundSocket = true;
    if (::listen(m_listenFd, static_cast<int>(kMaxPeers)) != 0)
        return notListening();
    m_listening = std::make_unique<QSocketNotifier>(m_listenFd, QSocketNotifier::Read);
    connect(m_listening.get(), &QSocketNotifier::activated, this, [this] { acceptPeers(); });
    return {};
}

void SingleInstance::acceptPeers()
{
    while (true) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (!isSameUser(fd) || m_peers.size() >= kMaxPeers) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(peer->notifier.get(), &QSocketNotifier::activated, this,
                [this, fd] { readPeer(fd); });
        m_peers.emplace(fd, std::move(peer));
        readPeer(fd);
    }
}

void SingleInstance::readPeer(int fd)
{
    const auto found = m_peers.find(fd);
    if (found == m_peers.end())
        return;
    Peer& peer = *found->second;
    char buffer[kMaxRequest];
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        dropPeer(fd);
        return;
    }
    peer.received.append(buffer, got);
    if (peer.received.size() < kRequest.size() && kRequest.startsWith(peer.received))
        return;
    const bool asked = peer.received == kRequest;
    if (asked)
        (void)!sendAll(fd, kAnswer);
    dropPeer(fd);
    // After the peer is gone: the handler may let events run.
    if (asked && m_onShow)
        m_onShow();
}

void SingleInstance::dropPeer(int fd)
{
    const auto found = m_peers.find(fd);
    if (found == m_peers.end())
        return;
    std::unique_ptr<Peer> peer = std::move(found->second);
    m_peers.erase(found);
    // The notifier may be the one whose signal is being handled.
    peer->notifier->setEnabled(false);
    peer->notifier.release()->deleteLater();
    ::close(peer->fd);
}

Status SingleInstance::askToShow(int timeoutMs) const
{
    const QString file = m_name + QStringLiteral(".socket");
    const auto unanswered =
        failure(Failure::Reason::Unreadable, QStringLiteral("起動中のプログラムが答えません: ") +
                                                 m_folder + QLatin1Char('/') + file);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int folderFd = openFolder(m_folder);
    const std::optional<sockaddr_un> address = socketAddress(m_folder, file, folderFd);
    int fd = -1;
    const auto done = [&](Status status) {
        closeFd(fd);
        closeFd(folderFd);
        return status;
    };
    if (!address)
        return done(unanswered);

    // The running one may hold the lock and not listen yet.
    while (true) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return done(unanswered);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0)
            break;
        const int error = errno;
        closeFd(fd);
        if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) ||
            Clock::now() >= deadline)
            return done(unanswered);
        std::this_thread::sleep_for(kRetryPause);
    }
    if (!isSameUser(fd) || !sendAll(fd, kRequest))
        return done(unanswered);

    QByteArray answer;
    while (answer.size() < kAnswer.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd waiting = {fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return done(unanswered);
        char buffer[kMaxRequest];
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got <= 0)
            return done(unanswered);
        answer.append(buffer, got);
    }
    return done(answer == kAnswer ? Status() : unanswered);
}

bool SingleInstance::claimOrHandOver(Host& host, int answerTimeoutMs)
{
    if (claim() != Claim::Running)
        return true;
    if (!askToShow(answerTimeoutMs)) {
        const QString name = QApplication::applicationDisplayName();
        showMessageBox(host, QStringLiteral("%1はすでに起動しています。").arg(name), name);
    }
    return false;
}

QWidget* innermostWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() != Qt::Popup &&
            widget->windowType() != Qt::ToolTip)
            return widget;
    }
    return nullptr;
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != window && widget->isVisible() && widget->windowType() != Qt::Popup &&
            widget->windowType() != Qt::ToolTip)
            widget->raise();
    }
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
#if QT_CONFIG(xcb)
    // Qt gives X the time of the last event it had, and X refuses the focus
    // when another program has taken it since: the player was asked from
    // outside, so the focus goes to it now.
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection()) {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
    }
#endif
}

} // namespace lumieno
