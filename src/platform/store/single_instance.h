#pragma once

#include "platform/host/result.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;
class QWidget;

namespace lumieno {

class Host;
class Timer;

// One running program per settings store, because two players on one store
// would each write their own settings and progress over the other's, and
// their places and pages read over each other's record; and because a second
// start (a double click too many) should bring the player to the front, not
// open a second title screen. The first start holds a lock
// (flock) on its lock file and listens on a Unix-domain socket, both beside
// the store and named after it (IniSettingsStore::pathBeside); a later start
// finds the lock taken, asks the first over the socket to bring its window to
// the front, and ends. The lock goes with the process that holds it, however
// it ends, and a socket left behind by a killed process is taken over by the
// next first start. Only a peer of the same user is heard.
//
// Where the store's folder cannot hold the lock (it cannot be made, a file
// stands in its way, it cannot be written, it takes no locks), the lock is
// held elsewhere: on a name of the system's own that is no file (a Unix
// socket of the abstract namespace, made of this user and the lock's path),
// which only one process can bind at a time and which goes with it. The
// first start listens there; a later one asks there, as at the socket. So
// two programs never run on one store, and the first start tells the player
// that the folder cannot be used. A flock is not enough here: it needs a
// file, and a file needs the very folder that is unusable.
//
// Why a flock and a socket of the program's own: a flock goes with its
// process however it ends, kill -9 and a power cut included, where a lock
// file (QLockFile) is left behind and has to be judged stale by a process
// id, and shared memory or a semaphore outlives a crash; and a Unix socket
// notifier needs no Qt Network, nor any server of the desktop's.
//
// Whatever is planted at the two names, two programs never run on one store
// at once. Neither name is ever followed as a link. What stands at the lock's
// name and is no regular file (a link, a named pipe, a socket, an empty
// folder) is removed when it is this user's, else the start is Blocked;
// holding the lock, whatever stands at the socket's name is removed when it is
// this user's (and no folder with something in it), else it is reported and
// the first start runs without listening. A peer that has not asked within
// kRequestTimeoutMs is dropped, on the host's timers.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim
    {
        First,     // this process holds the lock (and listens, unless problem() says why not)
        Running,   // another process holds it
        Unguarded, // no lock can be had, in the folder nor elsewhere (no socket can be made)
        Blocked,   // something that is not this user's to remove stands at the lock's name
    };

    // Both paths lie in one folder, the store's.
    SingleInstance(Host& host, QString lockPath, QString socketPath);
    ~SingleInstance() override;

    // Takes the lock; the first start then listens for later ones.
    Claim claim();
    // Why claim() gave Unguarded or Blocked, why the lock is held elsewhere,
    // or why the first start does not listen; in Japanese, for the player,
    // naming the path.
    const Failure& problem() const { return m_problem; }
    // The lock is not in the store's folder, which cannot be used.
    bool isLockedElsewhere() const { return m_lockedElsewhere; }

    // A later start: asks the running one to come to the front and waits for
    // its answer, at most timeoutMs of real time (this happens before the
    // game starts, not on its clock). Uses no Qt object: callable from any
    // thread. The failure says why, in Japanese, naming the path: no answer,
    // or what stands at the socket's name instead of the running one's socket.
    // The token is the later start's activation token (its launcher's
    // XDG_ACTIVATION_TOKEN), passed on so that a Wayland compositor lets the
    // running one come to the front; cameToFront, when given, is told whether
    // it could (false: the compositor offers no way).
    Status askToShow(int timeoutMs, const QByteArray& token = {},
                     bool* cameToFront = nullptr) const;

    // What the first start does when asked: by default it brings its
    // innermost window to the front.
    void setShowHandler(std::function<void()> handler)
    {
        m_onShow = [handler = std::move(handler)](const QByteArray&) { handler(); };
    }
    // The same with the asking start's activation token (empty without one).
    void setShowHandler(std::function<void(const QByteArray& token)> handler)
    {
        m_onShow = std::move(handler);
    }
    // Whether the running one can come to the front at all, told to the
    // later start (by default: whether the windowing system offers a way).
    void setCanShowCheck(std::function<bool()> check) { m_canShow = std::move(check); }

    // How long a later start waits for the running one's answer.
    static constexpr int kAnswerTimeoutMs = 3000;
    // How long the first start waits for a connected peer's request.
    static constexpr int kRequestTimeoutMs = 1000;

    // The start of the program in one call: true when it goes on as the one
    // running program (or unguarded); false when another one runs and has
    // been asked to come to the front, or the player has been told in a
    // message box why it cannot be (it does not answer) or why this one cannot
    // start (Blocked). A first start that cannot listen says so too, and goes
    // on, and so does one whose store's folder cannot be used.
    bool claimOrHandOver(int answerTimeoutMs = kAnswerTimeoutMs);
    // What a start that does not go on ends with: 0 when the running one was
    // brought to the front, 1 when this one was refused or the running one
    // did not answer.
    int exitStatus() const { return m_exitStatus; }

private:
    struct Peer;

    Status openLock();
    Claim claimElsewhere(Failure why);
    Status listen();
    void startListening();
    void tellUnusableFolder();
    void acceptPeers();
    void readPeer(int fd);
    void dropPeer(int fd);
    // The token of a whole request ("show\n" gives an empty one); nothing
    // while it is no request, or not whole yet.
    static std::optional<QByteArray> requestedToken(const QByteArray& request);
    static bool isToken(const QByteArray& token);

    Host& m_host;
    QString m_lockPath;
    QString m_socketPath;
    QString m_folder;
    QString m_socketName;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_folderFd = -1; // keeps a long socket path reachable
    bool m_blocked = false;
    bool m_lockedElsewhere = false;
    int m_exitStatus = 0;
    // The socket file bound, so that only it is removed at the end.
    bool m_boundSocket = false;
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
    Failure m_problem;
    std::unique_ptr<QSocketNotifier> m_listening;
    std::map<int, std::unique_ptr<Peer>> m_peers;
    std::function<void(const QByteArray& token)> m_onShow;
    std::function<bool()> m_canShow;
};

// The window the player would act in: the modal window on top, else the
// active window, else the first visible one; nullptr when none is shown.
QWidget* innermostWindow();
// Raises every visible window, the given one last, and activates it (a
// minimised one is restored first), on Wayland with the asking start's
// activation token.
void bringToFront(QWidget* window, const QByteArray& token = {});

} // namespace lumieno
