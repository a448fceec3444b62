#include "platform/sim_host.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace lumieno;

namespace {

// A later start asks from a thread of its own while this one runs the first
// start's events, as two processes would.
Status askFromAnotherThread(const SingleInstance& later, int timeoutMs = 5000)
{
    std::atomic<bool> done = false;
    Status answer;
    std::thread asking([&] {
        answer = later.askToShow(timeoutMs);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    asking.join();
    return answer;
}

// A client of the socket that sends what it is given and tells whether an
// answer came back.
bool sendRaw(const QString& socketPath, const QByteArray& bytes)
{
    std::atomic<bool> done = false;
    bool answered = false;
    std::thread client([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                     sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) ==
                bytes.size()) {
            char buffer[16];
            answered = ::read(fd, buffer, sizeof(buffer)) > 0;
        }
        ::close(fd);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    return answered;
}

class SingleInstanceTest : public testing::Test
{
protected:
    QString folder() const { return m_dir.path() + QStringLiteral("/lumieno"); }
    QString socketPath() const { return folder() + QStringLiteral("/lumieno.socket"); }

    // The first start, counting how often it is asked to show itself.
    SingleInstance& startFirst(const QString& where)
    {
        m_first = std::make_unique<SingleInstance>(where);
        m_first->setShowHandler([this] { ++m_shown; });
        EXPECT_EQ(m_first->claim(), SingleInstance::Claim::First);
        EXPECT_TRUE(m_first->problem().message.isEmpty())
            << m_first->problem().message.toStdString();
        return *m_first;
    }
    // A later start asks the first to show itself.
    Status askAgain(const QString& where)
    {
        SingleInstance later(where);
        EXPECT_EQ(later.claim(), SingleInstance::Claim::Running);
        return askFromAnotherThread(later);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SingleInstance> m_first;
    int m_shown = 0;
};

} // namespace

TEST_F(SingleInstanceTest, TheFirstStartHoldsTheLockUntilItEnds)
{
    {
        SingleInstance first(folder());
        ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
        EXPECT_TRUE(first.problem().message.isEmpty()) << first.problem().message.toStdString();
        SingleInstance second(folder());
        EXPECT_EQ(second.claim(), SingleInstance::Claim::Running);
        // Another store folder, another program.
        SingleInstance elsewhere(m_dir.path() + QStringLiteral("/other"));
        EXPECT_EQ(elsewhere.claim(), SingleInstance::Claim::First);
    }
    EXPECT_FALSE(QFile::exists(socketPath()));
    SingleInstance third(folder());
    EXPECT_EQ(third.claim(), SingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, ALaterStartBringsTheFirstToTheFront)
{
    startFirst(folder());
    EXPECT_TRUE(askAgain(folder()).ok());
    EXPECT_EQ(m_shown, 1);
    EXPECT_TRUE(askAgain(folder()).ok());
    EXPECT_EQ(m_shown, 2);
}

// A player killed on the spot leaves its socket behind; the lock went with
// it, and the next start takes over.
TEST_F(SingleInstanceTest, ASocketLeftByAKilledPlayerIsTakenOver)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath()).constData(),
                 sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(left);

    startFirst(folder());
    EXPECT_TRUE(askAgain(folder()).ok());
    EXPECT_EQ(m_shown, 1);
}

// A store folder deep enough that the socket's path does not fit a socket
// address.
TEST_F(SingleInstanceTest, ALongFolderPathIsReachedThroughItsDescriptor)
{
    const QString deep = m_dir.path() + QLatin1Char('/') + QString(100, QLatin1Char('d')) +
                         QStringLiteral("/lumieno");
    startFirst(deep);
    EXPECT_TRUE(askAgain(deep).ok());
    EXPECT_EQ(m_shown, 1);
}

TEST_F(SingleInstanceTest, AFolderThatCannotBeMadeLeavesThePlayerUnguarded)
{
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance first(folder());
    EXPECT_EQ(first.claim(), SingleInstance::Claim::Unguarded);
    EXPECT_EQ(first.problem().reason, Failure::Reason::NotWritten);
}

TEST_F(SingleInstanceTest, WithNoOneListeningTheAskFailsInTime)
{
    startFirst(folder());
    ASSERT_TRUE(QFile::remove(socketPath()));
    SingleInstance later(folder());
    EXPECT_FALSE(later.askToShow(50).ok());
}

// A running player that does not answer: the later start tells the player so
// and ends.
TEST_F(SingleInstanceTest, ARunningPlayerThatDoesNotAnswerIsToldOf)
{
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("ルミエノ"));
    startFirst(folder());
    ASSERT_TRUE(QFile::remove(socketPath()));
    SimHost host;
    SingleInstance later(folder());
    EXPECT_FALSE(later.claimOrHandOver(host, 0));
    EXPECT_EQ(host.messageBoxes(), QStringList{QStringLiteral("ルミエノはすでに起動しています。")});

    SimHost other;
    SingleInstance elsewhere(m_dir.path() + QStringLiteral("/other"));
    EXPECT_TRUE(elsewhere.claimOrHandOver(other, 0));
    EXPECT_TRUE(other.messageBoxes().isEmpty());
    QApplication::setApplicationDisplayName(name);
}

// Only the one request is heard; anything else is dropped unanswered.
TEST_F(SingleInstanceTest, OtherMessagesAreNotHeard)
{
    startFirst(folder());
    EXPECT_FALSE(sendRaw(socketPath(), "hello\n"));
    EXPECT_FALSE(sendRaw(socketPath(), QByteArray(4096, 's')));
    EXPECT_FALSE(sendRaw(socketPath(), "show\nshow\n"));
    EXPECT_EQ(m_shown, 0);
    EXPECT_TRUE(sendRaw(socketPath(), "show\n"));
    EXPECT_EQ(m_shown, 1);
}

// A process of another user that reaches the socket is not heard.
TEST_F(SingleInstanceTest, AnotherUserIsNotHeard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    startFirst(folder());
    // Open to everyone, so that only the check of the peer's user stands.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath()).constData(), 0777), 0);

    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath()).constData(),
                 sizeof(address.sun_path) - 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Nothing but system calls here: the child of a threaded process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(3);
        // Dropped before the request is out: not heard either.
        if (::send(fd, "show\n", 5, MSG_NOSIGNAL) != 5)
            ::_exit(0);
        char buffer[16];
        ::_exit(::read(fd, buffer, sizeof(buffer)) > 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: no other user, 3: not connected";
    EXPECT_EQ(m_shown, 0);
}

TEST(InnermostWindow, IsTheModalWindowOnTopElseTheOneShown)
{
    EXPECT_EQ(innermostWindow(), nullptr);
    QWidget title;
    title.show();
    EXPECT_EQ(innermostWindow(), &title);
    QWidget game;
    game.setWindowModality(Qt::ApplicationModal);
    game.show();
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    EXPECT_EQ(innermostWindow(), &dialog);
    dialog.hide();
    EXPECT_EQ(innermostWindow(), &game);
    bringToFront(&game);
    EXPECT_TRUE(game.isVisible());
}
