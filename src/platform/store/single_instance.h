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

// One running program per settings store. The first start holds a lock
// (flock) on its lock file and listens on a Unix-domain socket, both beside
// the store and named after it (IniSettingsStore::pathBeside); a later start
// finds the lock taken, asks the first over the socket to bring its window to
// the front, and ends. The lock goes with the process that holds it, however
// it ends, and a socket left behind by a killed process is taken over by the
// next first start. Only a peer of the same user is heard.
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
        Unguarded, // no lock can be had here (the folder cannot be written): the store cannot be
                   // written either, so the program may run beside another
        Blocked,   // something that is not this user's to remove stands at the lock's name
    };

    // Both paths lie in one folder, the store's.
    SingleInstance(Host& host, QString lockPath, QString socketPath);
    ~SingleInstance() override;

    // Takes the lock; the first start then listens for later ones.
    Claim claim();
    // Why claim() gave Unguarded or Blocked, or why the first start does not
    // listen; in Japanese, for the player, naming the path.
    const Failure& problem() const { return m_problem; }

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
    // start (Blocked). A first start that cannot listen says so too, and goes on.
    bool claimOrHandOver(int answerTimeoutMs = kAnswerTimeoutMs);

private:
    struct Peer;

    Status openLock();
    Status listen();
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
