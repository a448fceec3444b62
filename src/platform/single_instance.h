#pragma once

#include "result.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QWidget;

namespace lumieno {

class Host;

// One running program per user and folder. The first start holds a lock
// (flock) on <folder>/<name>.lock, where <name> is the folder's own name, and
// listens on the Unix-domain socket <folder>/<name>.socket; a later start finds
// the lock taken, asks the first over the socket to bring its window to the
// front, and ends. The lock goes with the process that holds it, however it
// ends, and a socket left behind by a killed process is taken over by the
// next first start. Only a peer of the same user is heard.
//
// The folder is the settings store's: a test with a store of its own never
// meets another test's program.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim
    {
        First,     // this process holds the lock and listens
        Running,   // another process holds it
        Unguarded, // no lock can be had here (the folder cannot be written)
    };

    explicit SingleInstance(QString folder);
    ~SingleInstance() override;

    // Takes the lock; the first start then listens for later ones.
    Claim claim();
    // Why claim() gave Unguarded, or why the first start does not listen.
    const Failure& problem() const { return m_problem; }

    // A later start: asks the running one to come to the front and waits for
    // its answer, at most timeoutMs of real time (this happens before the
    // game starts, not on its clock). Uses no Qt object: callable from any
    // thread.
    Status askToShow(int timeoutMs) const;

    // What the first start does when asked: by default it brings its
    // innermost window to the front.
    void setShowHandler(std::function<void()> handler) { m_onShow = std::move(handler); }

    // How long a later start waits for the running one's answer.
    static constexpr int kAnswerTimeoutMs = 3000;

    // The start of the program in one call: true when it goes on as the one
    // running program (or unguarded); false when another one runs and has
    // been asked to come to the front, or, when it does not answer, the
    // player has been told in a message box that it is running.
    bool claimOrHandOver(Host& host, int answerTimeoutMs = kAnswerTimeoutMs);

private:
    struct Peer;

    Status listen();
    void acceptPeers();
    void readPeer(int fd);
    void dropPeer(int fd);

    QString m_folder;
    QString m_name;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_folderFd = -1; // keeps a long socket path reachable
    bool m_boundSocket = false;
    Failure m_problem;
    std::unique_ptr<QSocketNotifier> m_listening;
    std::map<int, std::unique_ptr<Peer>> m_peers;
    std::function<void()> m_onShow;
};

// The window the player would act in: the modal window on top, else the
// active window, else the first visible one; nullptr when none is shown.
QWidget* innermostWindow();
// Raises every visible window, the given one last, and activates it (a
// minimised one is restored first).
void bringToFront(QWidget* window);

} // namespace lumieno
