#include "single_instance.h"

#include "platform/files/file_folder.h"
#include "platform/files/native_path.h"
#include "platform/display/compositor.h"
#include "platform/files/regular_file.h"
#include "platform/host/host.h"
#include "platform/host/message_box.h"
#include "platform/host/timer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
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

// A later start asks with the one request, with its activation token after
// a space when it has one, and is answered that the running one came to the
// front, or that the windowing system gives it no way to.
constexpr QByteArrayView kRequest = "show\n";
constexpr QByteArrayView kAnswer = "shown\n";
constexpr QByteArrayView kNoWayAnswer = "stays\n";
// The longest token passed on, and what a peer may send before it is
// dropped; how many peers may be waiting.
constexpr qsizetype kMaxToken = 256;
constexpr qsizetype kMaxRequest = kMaxToken + 8;
constexpr std::size_t kMaxPeers = 8;
// How often a later start tries to reach the running one while that one may
// still be setting up its socket, and how often a start tries for the
// folder's lock while another start clears the lock's name (for at most a
// second in all).
constexpr auto kRetryPause = std::chrono::milliseconds(20);
constexpr int kClearingTries = 50;

const QString kLockNoun = QStringLiteral("ロックファイル");

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
const QString kSocketNoun = QStringLiteral("ソケット");

// The socket's address: its path, or, where that is too long for a socket
// address, the same file reached through an open descriptor of its folder.
std::optional<sockaddr_un> socketAddress(const QString& folder, const QString& file, int folderFd)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QByteArray path = nativePath(folder + QLatin1Char('/') + file);
    if (path.size() >= qsizetype(sizeof(address.sun_path)) && folderFd >= 0)
        path = "/proc/self/fd/" + QByteArray::number(folderFd) + '/' + nativePath(file);
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    return address;
}

// Where the store's folder can hold no lock: the lock is a name of the
// system's, of no file, that only one socket at a time can be bound to and
// that goes with the process. It is made of this user and the lock's path.
sockaddr_un lockNameElsewhere(const QString& lockPath)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name =
        "lumieno/" + QByteArray::number(::geteuid()) + '/' +
        QCryptographicHash::hash(nativePath(lockPath), QCryptographicHash::Sha256)
            .first(16)
            .toHex();
    // Its first byte 0: a name of the abstract namespace, not of a file.
    std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

socklen_t lengthOf(const sockaddr_un& address)
{
    if (address.sun_path[0] != 0)
        return sizeof(address);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                  std::strlen(address.sun_path + 1));
}

int openFolder(const QString& folder)
{
    return ::open(nativePath(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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

// What stands at one of the two names instead of the program's own file.
Failure inTheWay(const QString& noun, const struct stat& info, const QString& path,
                 const QString& why = QString())
{
    return failure(Failure::Reason::NotAFile, QStringLiteral("%1の場所に%2があります%3: %4")
                                                  .arg(noun, kindOfFile(info.st_mode), why, path));
}

// Whether what lstat found at a name is this user's to remove: this user's
// own, and of a kind that holds nothing of anyone's (a folder only while it is
// empty, which rmdir finds out; a regular file only at the socket's name).
bool isRemovable(const struct stat& info, bool regularFiles)
{
    return info.st_uid == ::geteuid() &&
           (S_ISLNK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
            S_ISDIR(info.st_mode) || (regularFiles && S_ISREG(info.st_mode)));
}

// Removes what stands at the name of a file of the program's own when it is
// this user's to remove (never following a link: the link itself goes); a
// regular file stays where regularFiles is false. Fails, for the player,
// naming what stands there, when it is not.
Status clearName(const QString& path, const QString& noun, bool regularFiles)
{
    const QByteArray name = nativePath(path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        return failure(Failure::Reason::Unreadable,
                       QStringLiteral("%1の場所を調べられません: %2").arg(noun, path));
    }
    if (S_ISREG(info.st_mode) && !regularFiles)
        return {};
    if (info.st_uid != ::geteuid())
        return inTheWay(noun, info, path, QStringLiteral("（ほかのユーザーのものです）"));
    if (!isRemovable(info, regularFiles))
        return inTheWay(noun, info, path);
    const bool folder = S_ISDIR(info.st_mode);
    if ((folder ? ::rmdir(name.constData()) : ::unlink(name.constData())) != 0 && errno != ENOENT)
        return inTheWay(noun, info, path,
                        folder && (errno == ENOTEMPTY || errno == EEXIST)
                            ? QStringLiteral("（中身があります）")
                            : QString());
    return {};
}

enum class LockFile
{
    Opened,
    InTheWay,   // something other than a regular file stands at the name
    CannotOpen, // the folder cannot be written, or the file not opened
};

// Opens the lock file, made when it is missing, for reading (all that flock
// needs): only a regular file, never through a link, never a named pipe or a
// device (which lstat sees before anything opens them).
LockFile openLockFile(const QByteArray& name, int& fd)
{
    struct stat info = {};
    if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return LockFile::InTheWay;
    fd = ::open(name.constData(),
                O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == ELOOP || errno == EISDIR || errno == ENXIO ? LockFile::InTheWay
                                                                   : LockFile::CannotOpen;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        closeFd(fd);
        return LockFile::InTheWay;
    }
    return LockFile::Opened;
}

} // namespace

struct SingleInstance::Peer
{
    int fd = -1;
    QByteArray received;
    std::unique_ptr<QSocketNotifier> notifier;
    // Drops a peer that keeps the connection without asking.
    std::unique_ptr<Timer> silence;
};

SingleInstance::SingleInstance(Host& host, QString lockPath, QString socketPath)
    : m_host(host), m_lockPath(std::move(lockPath)), m_socketPath(std::move(socketPath)),
      m_folder(QFileInfo(m_lockPath).path()), m_socketName(QFileInfo(m_socketPath).fileName()),
      m_onShow([](const QByteArray& token) { bringToFront(innermostWindow(), token); }),
      m_canShow(compositor::offersActivation)
{
}

SingleInstance::~SingleInstance()
{
    while (!m_peers.empty())
        dropPeer(m_peers.begin()->first);
    m_listening.reset();
    closeFd(m_listenFd);
    // The socket goes before the lock, so that the next first start never
    // finds the lock free and the socket still in use; and only the socket
    // this one bound, not whatever was put at its name since.
    struct stat info = {};
    if (m_boundSocket && ::lstat(nativePath(m_socketPath).constData(), &info) == 0 &&
        S_ISSOCK(info.st_mode) && info.st_dev == m_socketDevice && info.st_ino == m_socketInode)
        ::unlink(nativePath(m_socketPath).constData());
    closeFd(m_folderFd);
    closeFd(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim()
{
    const Result<FileFolder> folder = FileFolder::open(m_folder);
    if (!folder) {
        struct stat info = {};
        const bool inTheWay =
            ::lstat(nativePath(m_folder).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
        return claimElsewhere(failure(Failure::Reason::NotWritten,
                                      inTheWay
                                          ? QStringLiteral("設定フォルダの場所に%1があります: %2")
                                                .arg(kindOfFile(info.st_mode), m_folder)
                                          : QStringLiteral("設定フォルダを作れません（%1）: %2")
                                                .arg(folder.error(), m_folder)));
    }
    if (Status opened = openLock(); !opened) {
        if (m_blocked) {
            m_problem = opened.failure();
            return Claim::Blocked;
        }
        return claimElsewhere(opened.failure());
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        closeFd(m_lockFd);
        if (error == EWOULDBLOCK)
            return Claim::Running;
        return claimElsewhere(failure(
            Failure::Reason::NotWritten,
            QStringLiteral("ロックを取れません（%1）: %2").arg(reasonOf(error), m_lockPath)));
    }
    if (Status listening = listen(); !listening)
        m_problem = listening.failure();
    return Claim::First;
}

SingleInstance::Claim SingleInstance::claimElsewhere(Failure why)
{
    m_problem = std::move(why);
    m_lockedElsewhere = true;
    const sockaddr_un address = lockNameElsewhere(m_lockPath);
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return Claim::Unguarded;
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), lengthOf(address)) != 0) {
        const bool taken = errno == EADDRINUSE;
        closeFd(m_listenFd);
        return taken ? Claim::Running : Claim::Unguarded;
    }
    if (::listen(m_listenFd, static_cast<int>(kMaxPeers)) != 0) {
        // Bound, it still keeps a second start off.
        return Claim::First;
    }
    startListening();
    return Claim::First;
}

void SingleInstance::startListening()
{
    m_listening = std::make_unique<QSocketNotifier>(m_listenFd, QSocketNotifier::Read);
    connect(m_listening.get(), &QSocketNotifier::activated, this, [this] { acceptPeers(); });
}

Status SingleInstance::openLock()
{
    const QByteArray name = nativePath(m_lockPath);
    LockFile opened = openLockFile(name, m_lockFd);
    if (opened == LockFile::InTheWay) {
        // The starts that find the name taken clear it one at a time, each
        // holding a lock on the folder, so that none removes a lock file that
        // another has made meanwhile (a regular file there is never removed).
        int folder = ::open(nativePath(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool held = false;
        for (int tries = 0; folder >= 0 && tries < kClearingTries; ++tries) {
            held = ::flock(folder, LOCK_EX | LOCK_NB) == 0;
            if (held || errno != EWOULDBLOCK)
                break;
            std::this_thread::sleep_for(kRetryPause);
        }
        Status cleared = held ? clearName(m_lockPath, kLockNoun, false)
                              : failure(Failure::Reason::NotWritten,
                                        QStringLiteral("ロックを取れません: ") + m_lockPath);
        if (cleared)
            opened = openLockFile(name, m_lockFd);
        closeFd(folder);
        if (!cleared) {
            m_blocked = true;
            return cleared.failure();
        }
    }
    switch (opened) {
    case LockFile::Opened:
        return {};
    case LockFile::InTheWay: {
        // Put back at once, by someone else.
        m_blocked = true;
        struct stat info = {};
        ::lstat(name.constData(), &info);
        return inTheWay(kLockNoun, info, m_lockPath);
    }
    case LockFile::CannotOpen:
        break;
    }
    return failure(
        Failure::Reason::NotWritten,
        QStringLiteral("ロックファイルを作れません（%1）: %2").arg(reasonOf(errno), m_lockPath));
}

Status SingleInstance::listen()
{
    const auto notListening = [&](Failure why) {
        closeFd(m_listenFd);
        return why;
    };
    const Failure cannotOpen = failure(Failure::Reason::NotWritten,
                                       QStringLiteral("ソケットを開けません: ") + m_socketPath);
    m_folderFd = openFolder(m_folder);
    const std::optional<sockaddr_un> address = socketAddress(m_folder, m_socketName, m_folderFd);
    if (!address)
        return notListening(cannotOpen);
    // Holding the lock, whatever stands at the socket's name was left by a
    // process that ended without removing it, or put there by someone else.
    if (Status cleared = clearName(m_socketPath, kSocketNoun, true); !cleared)
        return notListening(cleared.failure());

    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return notListening(cannotOpen);
    const mode_t oldMask = ::umask(0077);
    const bool bound =
        ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
    ::umask(oldMask);
    if (!bound)
        return notListening(cannotOpen);
    struct stat info = {};
    if (::lstat(nativePath(m_socketPath).constData(), &info) == 0) {
        m_boundSocket = true;
        m_socketDevice = info.st_dev;
        m_socketInode = info.st_ino;
    }
    if (::listen(m_listenFd, static_cast<int>(kMaxPeers)) != 0)
        return notListening(cannotOpen);
    startListening();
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
        // Shut down, the connection reads as ended: the peer is dropped
        // where every peer is, when its notifier next tells of it.
        peer->silence = m_host.createTimer();
        Timer* silence = peer->silence.get();
        silence->setHandler([silence, fd] {
            silence->setEnabled(false);
            ::shutdown(fd, SHUT_RDWR);
        });
        silence->setInterval(kRequestTimeoutMs);
        silence->setEnabled(true);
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
    const std::optional<QByteArray> token = requestedToken(peer.received);
    if (!token && peer.received.size() < kMaxRequest && !peer.received.contains('\n') &&
        (peer.received.startsWith("show ") || kRequest.startsWith(peer.received)))
        return;
    const bool canShow = !m_canShow || m_canShow();
    if (token)
        (void)!sendAll(fd, canShow ? kAnswer : kNoWayAnswer);
    dropPeer(fd);
    // After the peer is gone: the handler may let events run.
    if (token && m_onShow)
        m_onShow(*token);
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

std::optional<QByteArray> SingleInstance::requestedToken(const QByteArray& request)
{
    if (request == kRequest)
        return QByteArray();
    if (!request.startsWith("show ") || !request.endsWith('\n'))
        return std::nullopt;
    const QByteArray token = request.mid(5, request.size() - 6);
    if (token.isEmpty() || token.size() > kMaxToken || !isToken(token))
        return std::nullopt;
    return token;
}

bool SingleInstance::isToken(const QByteArray& token)
{
    // Compositors make tokens of letters, digits and a few marks; anything
    // else is no token and is never put into the environment.
    for (const char c : token) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || std::strchr("-_.:+=/", c) != nullptr;
        if (!plain || c == '\0')
            return false;
    }
    return true;
}

Status SingleInstance::askToShow(int timeoutMs, const QByteArray& token, bool* cameToFront) const
{
    const QByteArray name = nativePath(m_socketPath);
    const auto unanswered =
        failure(Failure::Reason::Unreadable,
                QStringLiteral("起動中のプログラムが答えません: ") + m_socketPath);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int folderFd = m_lockedElsewhere ? -1 : openFolder(m_folder);
    const std::optional<sockaddr_un> address =
        m_lockedElsewhere ? lockNameElsewhere(m_lockPath)
                          : socketAddress(m_folder, m_socketName, folderFd);
    int fd = -1;
    const auto done = [&](Status status) {
        closeFd(fd);
        closeFd(folderFd);
        return status;
    };
    if (!address)
        return done(unanswered);

    // The running one may hold the lock and not listen yet, or be about to
    // clear its socket's name.
    while (true) {
        struct stat info = {};
        const bool found = !m_lockedElsewhere && ::lstat(name.constData(), &info) == 0;
        if (found && (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())) {
            // Never connected through: a link may lead anywhere. What the
            // running one will not remove, it never will.
            const Failure planted =
                inTheWay(kSocketNoun, info, m_socketPath,
                         info.st_uid != ::geteuid() ? QStringLiteral("（ほかのユーザーのものです）")
                                                    : QString());
            if (!isRemovable(info, true) || Clock::now() >= deadline)
                return done(planted);
            std::this_thread::sleep_for(kRetryPause);
            continue;
        }
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return done(unanswered);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), lengthOf(*address)) == 0)
            break;
        const int error = errno;
        closeFd(fd);
        if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) ||
            Clock::now() >= deadline)
            return done(unanswered);
        std::this_thread::sleep_for(kRetryPause);
    }
    const bool withToken = !token.isEmpty() && token.size() <= kMaxToken && isToken(token);
    const QByteArray request =
        withToken ? QByteArrayLiteral("show ") + token + '\n' : kRequest.toByteArray();
    if (!isSameUser(fd) || !sendAll(fd, request))
        return done(unanswered);

    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < kMaxRequest) {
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
    if (answer != kAnswer && answer != kNoWayAnswer)
        return done(unanswered);
    if (cameToFront)
        *cameToFront = answer == kAnswer;
    return done(Status());
}

bool SingleInstance::claimOrHandOver(int answerTimeoutMs)
{
    const QString name = QApplication::applicationDisplayName();
    switch (claim()) {
    case Claim::First:
        if (m_lockedElsewhere)
            tellUnusableFolder();
        else if (!m_problem.message.isEmpty())
            showMessageBox(
                m_host,
                QStringLiteral("%1をもう一度起動しても、このウィンドウを前に出せません。\n%2")
                    .arg(name, m_problem.message),
                name);
        return true;
    case Claim::Unguarded:
        tellUnusableFolder();
        return true;
    case Claim::Blocked:
        m_exitStatus = 1;
        showMessageBox(
            m_host, QStringLiteral("%1を起動できません。\n%2").arg(name, m_problem.message), name);
        return false;
    case Claim::Running:
        break;
    }
    bool cameToFront = true;
    if (const Status shown =
            askToShow(answerTimeoutMs, qgetenv("XDG_ACTIVATION_TOKEN"), &cameToFront);
        !shown) {
        m_exitStatus = 1;
        showMessageBox(m_host,
                       QStringLiteral("%1はすでに起動していますが、前に出せません。\n%2")
                           .arg(name, shown.error()),
                       name);
    } else if (!cameToFront) {
        std::fprintf(stderr,
                     "%s: the player of this game is running already; the desktop's compositor "
                     "offers no way to bring its window to the front (no xdg-activation), so "
                     "it stays where it is\n",
                     qPrintable(QCoreApplication::applicationName()));
    }
    return false;
}

void SingleInstance::tellUnusableFolder()
{
    showMessageBox(
        m_host,
        QStringLiteral("設定フォルダを使えないため、設定と続きの記録を保存できません。\n%1")
            .arg(m_problem.message),
        QApplication::applicationDisplayName());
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

void bringToFront(QWidget* window, const QByteArray& token)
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
    compositor::activate(*window, token);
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
