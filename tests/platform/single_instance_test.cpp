#include "platform/host/sim_host.h"
#include "platform/store/single_instance.h"
#include "support/case_name.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace lumieno;

namespace {

// A later start asks from a thread of its own while this one runs the first
// start's events, as two processes would.
Status askFromAnotherThread(const SingleInstance& later, int timeoutMs = 5000,
                            const QByteArray& token = {}, bool* cameToFront = nullptr)
{
    std::atomic<bool> done = false;
    Status answer;
    std::thread asking([&] {
        answer = later.askToShow(timeoutMs, token, cameToFront);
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

// A client of the socket that connects and sends what it is given, then
// keeps the connection for the test to look at; on this thread, without
// blocking.
class RawClient
{
public:
    explicit RawClient(const QString& socketPath)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                     sizeof(address.sun_path) - 1);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_connected; }
    bool send(const QByteArray& bytes) const
    {
        return ::send(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) ==
               bytes.size();
    }
    // Whether the other end has ended the connection (nothing more to read).
    bool dropped() const
    {
        char byte = 0;
        const ssize_t got = ::recv(m_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A socket of another program, listening at the path.
int listeningSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, native(path).constData(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    return fd;
}

class SingleInstanceTest : public testing::Test
{
protected:
    QString folder() const { return m_dir.path() + QStringLiteral("/lumieno"); }
    QString lockPath() const { return folder() + QStringLiteral("/lumieno.lock"); }
    QString socketPath() const { return folder() + QStringLiteral("/lumieno.socket"); }
    // Another place, beside the test's store folder.
    QString aside(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // One start of the program on the store named `name` in the folder.
    std::unique_ptr<SingleInstance> start(const QString& where,
                                          const QString& name = QStringLiteral("lumieno"))
    {
        return std::make_unique<SingleInstance>(m_host, where + QLatin1Char('/') + name + ".lock",
                                                where + QLatin1Char('/') + name + ".socket");
    }

    // The first start, counting how often it is asked to show itself.
    SingleInstance& startFirst(const QString& where)
    {
        m_first = start(where);
        m_first->setShowHandler([this] { ++m_shown; });
        EXPECT_EQ(m_first->claim(), SingleInstance::Claim::First);
        EXPECT_TRUE(m_first->problem().message.isEmpty())
            << m_first->problem().message.toStdString();
        return *m_first;
    }
    // A later start asks the first to show itself.
    Status askAgain(const QString& where)
    {
        const std::unique_ptr<SingleInstance> later = start(where);
        EXPECT_EQ(later->claim(), SingleInstance::Claim::Running);
        return askFromAnotherThread(*later);
    }

    QTemporaryDir m_dir;
    SimHost m_host;
    std::unique_ptr<SingleInstance> m_first;
    int m_shown = 0;
};

} // namespace

// A start from a launcher carries the launcher's activation token, which a
// Wayland compositor wants before it lets the running one come to the front.
TEST_F(SingleInstanceTest, TheLaterStartsTokenReachesTheFirstAndItsAnswerComesBack)
{
    const auto first = start(folder());
    QList<QByteArray> tokens;
    first->setShowHandler([&tokens](const QByteArray& token) { tokens.append(token); });
    bool canShow = true;
    first->setCanShowCheck([&canShow] { return canShow; });
    ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
    const auto later = start(folder());
    ASSERT_EQ(later->claim(), SingleInstance::Claim::Running);

    bool cameToFront = false;
    EXPECT_TRUE(askFromAnotherThread(*later, 5000, "weston-1:a_b.9", &cameToFront).ok());
    EXPECT_TRUE(cameToFront);
    // Without a token, and where the compositor gives no way to the front:
    // asked all the same, and the later start hears so.
    canShow = false;
    EXPECT_TRUE(askFromAnotherThread(*later, 5000, {}, &cameToFront).ok());
    EXPECT_FALSE(cameToFront);
    EXPECT_EQ(tokens, (QList<QByteArray>{"weston-1:a_b.9", ""}));
}

TEST_F(SingleInstanceTest, ARequestWithWhatIsNoTokenIsNeverAnswered)
{
    startFirst(folder());
    for (const QByteArray& request :
         {QByteArray("show \n"), QByteArray("show a b\n"), QByteArray("show a\x1b[2J\n"),
          QByteArray("show ") + QByteArray(300, 'a') + '\n'})
        EXPECT_FALSE(sendRaw(socketPath(), request)) << request.toStdString();
    EXPECT_EQ(m_shown, 0);
}

TEST_F(SingleInstanceTest, TheFirstStartHoldsTheLockUntilItEnds)
{
    {
        const auto first = start(folder());
        ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
        EXPECT_TRUE(first->problem().message.isEmpty()) << first->problem().message.toStdString();
        EXPECT_EQ(start(folder())->claim(), SingleInstance::Claim::Running);
        // Another store folder, another program; so is another game's store
        // beside this one.
        EXPECT_EQ(start(aside(QStringLiteral("other")))->claim(), SingleInstance::Claim::First);
        EXPECT_EQ(start(folder(), QStringLiteral("mygame-1a2b3c4d"))->claim(),
                  SingleInstance::Claim::First);
    }
    EXPECT_FALSE(QFile::exists(socketPath()));
    EXPECT_EQ(start(folder())->claim(), SingleInstance::Claim::First);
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
    ::close(listeningSocket(socketPath()));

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

// A store folder that cannot be used holds no lock: the lock is held
// elsewhere, and still only one start runs on the store, a later one
// bringing the first to the front. Once the first has gone, the next start
// is the first again.
namespace {

struct UnusableCase
{
    const char* name;
    // Makes a store folder under the root that cannot be used; gives it, and
    // what the first start says of it.
    std::pair<QString, QString> (*spoil)(const QString& root);
    bool refusedToRoot = true;
};

class UnusableFolder : public SingleInstanceTest, public testing::WithParamInterface<UnusableCase>
{
};

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TEST_P(UnusableFolder, StillLetsOnlyOnePlayerRunOnTheStore)
{
    if (!GetParam().refusedToRoot && ::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    const auto [store, says] = GetParam().spoil(m_dir.path());
    {
        const auto first = start(store);
        first->setShowHandler([this] { ++m_shown; });
        ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
        EXPECT_TRUE(first->isLockedElsewhere());
        EXPECT_EQ(first->problem().message, says);
        EXPECT_EQ(start(store)->claim(), SingleInstance::Claim::Running);
        EXPECT_TRUE(askAgain(store).ok());
        EXPECT_EQ(m_shown, 1);
        EXPECT_EQ(start(aside(QStringLiteral("other")))->claim(), SingleInstance::Claim::First)
            << "another store's player runs beside it";
    }
    EXPECT_EQ(start(store)->claim(), SingleInstance::Claim::First);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableFolder,
    testing::Values(
        UnusableCase{"AFileInItsPlace",
                     [](const QString& root) {
                         const QString folder = root + QStringLiteral("/lumieno");
                         writeFile(folder, "not a folder");
                         return std::pair{folder,
                                          QStringLiteral("設定フォルダの場所に通常のファイルがあり"
                                                         "ます: ") +
                                              folder};
                     }},
        UnusableCase{"AFileInPlaceOfItsParent",
                     [](const QString& root) {
                         writeFile(root + QStringLiteral("/config"), "not a folder");
                         const QString folder = root + QStringLiteral("/config/lumieno");
                         return std::pair{folder,
                                          QStringLiteral("設定フォルダを作れません（%1）: %2")
                                              .arg(reasonOf(ENOTDIR), folder)};
                     }},
        UnusableCase{"ReadOnly",
                     [](const QString& root) {
                         const QString folder = root + QStringLiteral("/lumieno");
                         EXPECT_TRUE(QDir().mkpath(folder));
                         EXPECT_EQ(::chmod(native(folder).constData(), 0500), 0);
                         return std::pair{
                             folder,
                             QStringLiteral("ロックファイルを作れません（%1）: %2")
                                 .arg(reasonOf(EACCES), folder + QStringLiteral("/lumieno.lock"))};
                     },
                     false}),
    CaseName());

// The first start on a folder that cannot be used tells the player what
// will not be kept, and why, and runs.
TEST_F(SingleInstanceTest, AnUnusableFolderIsToldAtTheStart)
{
    writeFile(folder(), "not a folder");
    EXPECT_TRUE(start(folder())->claimOrHandOver(0));
    EXPECT_EQ(m_host.messageBoxes(),
              QStringList{QStringLiteral("設定フォルダを使えないため、設定と続きの記録を保存できま"
                                         "せん。\n設定フォルダの場所に通常のファイルがあります: ") +
                          folder()});
}

// A start that does not go on ends with 0 when it brought the running one to
// the front, and with 1 when it was refused or nobody answered.
TEST_F(SingleInstanceTest, AStartThatDoesNotGoOnSaysWhyInItsStatus)
{
    startFirst(folder());
    const auto handedOver = start(folder());
    std::atomic<bool> done = false;
    bool goesOn = true;
    std::thread asking([&] {
        goesOn = handedOver->claimOrHandOver(5000);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    asking.join();
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(handedOver->exitStatus(), 0);

    ASSERT_TRUE(QFile::remove(socketPath()));
    const auto unanswered = start(folder());
    EXPECT_FALSE(unanswered->claimOrHandOver(0));
    EXPECT_EQ(unanswered->exitStatus(), 1);

    const QString other = aside(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/lumieno.lock")));
    writeFile(other + QStringLiteral("/lumieno.lock/kept"), "kept");
    const auto blocked = start(other);
    EXPECT_FALSE(blocked->claimOrHandOver(0));
    EXPECT_EQ(blocked->exitStatus(), 1);
}

TEST_F(SingleInstanceTest, WithNoOneListeningTheAskFailsInTime)
{
    startFirst(folder());
    ASSERT_TRUE(QFile::remove(socketPath()));
    EXPECT_FALSE(start(folder())->askToShow(50).ok());
}

// A running player that does not answer: the later start tells the player so
// and ends.
TEST_F(SingleInstanceTest, ARunningPlayerThatDoesNotAnswerIsToldOf)
{
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("ルミエノ"));
    startFirst(folder());
    ASSERT_TRUE(QFile::remove(socketPath()));
    EXPECT_FALSE(start(folder())->claimOrHandOver(0));
    EXPECT_EQ(m_host.messageBoxes(),
              QStringList{QStringLiteral("ルミエノはすでに起動していますが、前に出せません。\n"
                                         "起動中のプログラムが答えません: ") +
                          socketPath()});

    SimHost other;
    SingleInstance elsewhere(other, aside(QStringLiteral("other/lumieno.lock")),
                             aside(QStringLiteral("other/lumieno.socket")));
    EXPECT_TRUE(elsewhere.claimOrHandOver(0));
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

// A peer that connects and asks for nothing, or not all of it, is dropped
// once it has kept the connection for a second of the host's time; the first
// start listens on for the others.
namespace {

struct SilentCase
{
    const char* name;
    QByteArray sent;
};

void PrintTo(const SilentCase& c, std::ostream* os)
{
    *os << c.name;
}

class SilentPeer : public SingleInstanceTest, public testing::WithParamInterface<SilentCase>
{
};

} // namespace

TEST_P(SilentPeer, IsDroppedAfterASecond)
{
    startFirst(folder());
    std::vector<std::unique_ptr<RawClient>> clients;
    // As many as may wait at once, so that none would be heard if they stayed.
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<RawClient>(socketPath()));
        ASSERT_TRUE(clients.back()->connected());
        ASSERT_TRUE(clients.back()->send(GetParam().sent));
    }
    m_host.runFor(SingleInstance::kRequestTimeoutMs - 1);
    for (const auto& client : clients)
        EXPECT_FALSE(client->dropped());
    m_host.runFor(1);
    for (const auto& client : clients)
        EXPECT_TRUE(client->dropped());
    EXPECT_TRUE(askAgain(folder()).ok());
    EXPECT_EQ(m_shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SilentPeer,
                         testing::Values(SilentCase{"SaysNothing", {}},
                                         SilentCase{"SaysPartOfTheRequest", "sho"}),
                         CaseName());

// What may be found at the lock's name instead of a lock file. Whatever it
// is, two starts on one store never both run.
namespace {

struct LockCase
{
    const char* name;
    // Puts something at the lock's name (the store folder exists).
    void (*plant)(const QString& lock, const QString& aside);
    // First: the start removes it and takes the lock; Blocked: it stays.
    SingleInstance::Claim first;
    bool needsRoot = false;
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlantedAtTheLock : public SingleInstanceTest, public testing::WithParamInterface<LockCase>
{
};

void linkTo(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(native(target).constData(), native(link).constData()), 0);
}

} // namespace

TEST_P(PlantedAtTheLock, NeverLetsTwoStartsRun)
{
    const LockCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString target = aside(QStringLiteral("target"));
    writeFile(target, "of another program");
    c.plant(lockPath(), m_dir.path());

    const auto first = start(folder());
    const auto second = start(folder());
    EXPECT_EQ(first->claim(), c.first) << first->problem().message.toStdString();
    if (c.first == SingleInstance::Claim::First) {
        EXPECT_EQ(second->claim(), SingleInstance::Claim::Running);
        struct stat info = {};
        ASSERT_EQ(::lstat(native(lockPath()).constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
    } else {
        EXPECT_EQ(second->claim(), SingleInstance::Claim::Blocked);
        EXPECT_TRUE(second->problem().message.startsWith(QStringLiteral("ロックファイルの場所に")))
            << second->problem().message.toStdString();
        EXPECT_TRUE(second->problem().message.endsWith(lockPath()));
    }
    // What a link led to is never touched, nor made.
    EXPECT_EQ(readFile(target), "of another program");
    EXPECT_FALSE(QFileInfo::exists(aside(QStringLiteral("nowhere"))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedAtTheLock,
    testing::Values(LockCase{"LinkToAFile",
                             [](const QString& lock, const QString& aside) {
                                 linkTo(aside + QStringLiteral("/target"), lock);
                             },
                             SingleInstance::Claim::First},
                    LockCase{"DanglingLink",
                             [](const QString& lock, const QString& aside) {
                                 linkTo(aside + QStringLiteral("/nowhere"), lock);
                             },
                             SingleInstance::Claim::First},
                    LockCase{"EmptyFolder",
                             [](const QString& lock, const QString&) {
                                 ASSERT_TRUE(QDir().mkdir(lock));
                             },
                             SingleInstance::Claim::First},
                    LockCase{"NamedPipe",
                             [](const QString& lock, const QString&) {
                                 ASSERT_EQ(::mkfifo(native(lock).constData(), 0600), 0);
                             },
                             SingleInstance::Claim::First},
                    LockCase{"FolderWithAFile",
                             [](const QString& lock, const QString&) {
                                 ASSERT_TRUE(QDir().mkdir(lock));
                                 writeFile(lock + QStringLiteral("/kept"), "kept");
                             },
                             SingleInstance::Claim::Blocked},
                    LockCase{"LinkOfAnotherUser",
                             [](const QString& lock, const QString& aside) {
                                 linkTo(aside + QStringLiteral("/target"), lock);
                                 ASSERT_EQ(::lchown(native(lock).constData(), 65534, 65534), 0);
                             },
                             SingleInstance::Claim::Blocked, true}),
    CaseName());

// A start that cannot run on its store tells the player why, and ends.
TEST_F(SingleInstanceTest, ABlockedStartTellsThePlayerWhy)
{
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("ルミエノ"));
    ASSERT_TRUE(QDir().mkpath(lockPath()));
    writeFile(lockPath() + QStringLiteral("/kept"), "kept");
    EXPECT_FALSE(start(folder())->claimOrHandOver(0));
    EXPECT_EQ(
        m_host.messageBoxes(),
        QStringList{QStringLiteral("ルミエノを起動できません。\n"
                                   "ロックファイルの場所にフォルダがあります（中身があります）: ") +
                    lockPath()});
    EXPECT_EQ(readFile(lockPath() + QStringLiteral("/kept")), "kept");
    QApplication::setApplicationDisplayName(name);
}

// What may be found at the socket's name when the first start takes the
// lock. What is this user's is removed, and a later start brings the first to
// the front; anything else stays, and both starts say what stands there.
namespace {

struct SocketCase
{
    const char* name;
    void (*plant)(const QString& socket, const QString& aside);
    bool removed;
    const char* told; // what the later start says stands there, when it stays
    bool needsRoot = false;
};

void PrintTo(const SocketCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlantedAtTheSocket : public SingleInstanceTest, public testing::WithParamInterface<SocketCase>
{
};

} // namespace

TEST_P(PlantedAtTheSocket, IsRemovedWhenItIsOursElseTold)
{
    const SocketCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    ASSERT_TRUE(QDir().mkpath(folder()));
    writeFile(aside(QStringLiteral("target")), "of another program");
    // A program of another kind listening elsewhere: a link to it leads a
    // later start nowhere.
    const int decoy = listeningSocket(aside(QStringLiteral("decoy")));
    c.plant(socketPath(), m_dir.path());

    m_first = start(folder());
    m_first->setShowHandler([this] { ++m_shown; });
    ASSERT_EQ(m_first->claim(), SingleInstance::Claim::First);
    if (c.removed) {
        EXPECT_TRUE(m_first->problem().message.isEmpty())
            << m_first->problem().message.toStdString();
        EXPECT_TRUE(askAgain(folder()).ok());
        EXPECT_EQ(m_shown, 1);
    } else {
        const QString told = QStringLiteral("ソケットの場所に") + QString::fromUtf8(c.told);
        EXPECT_TRUE(m_first->problem().message.startsWith(told))
            << m_first->problem().message.toStdString();
        const Status asked = start(folder())->askToShow(0);
        EXPECT_TRUE(asked.error().startsWith(told)) << asked.error().toStdString();
        EXPECT_TRUE(asked.error().endsWith(socketPath())) << asked.error().toStdString();
        EXPECT_EQ(m_shown, 0);
    }
    EXPECT_EQ(readFile(aside(QStringLiteral("target"))), "of another program");
    EXPECT_LT(::accept(decoy, nullptr, nullptr), 0);
    ::close(decoy);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedAtTheSocket,
    testing::Values(
        SocketCase{"RegularFile",
                   [](const QString& socket, const QString&) { writeFile(socket, "planted"); },
                   true, ""},
        SocketCase{"LinkToAFile",
                   [](const QString& socket, const QString& aside) {
                       linkTo(aside + QStringLiteral("/target"), socket);
                   },
                   true, ""},
        SocketCase{"LinkToAnotherProgramsSocket",
                   [](const QString& socket, const QString& aside) {
                       linkTo(aside + QStringLiteral("/decoy"), socket);
                   },
                   true, ""},
        SocketCase{"EmptyFolder",
                   [](const QString& socket, const QString&) { ASSERT_TRUE(QDir().mkdir(socket)); },
                   true, ""},
        SocketCase{"FolderWithAFile",
                   [](const QString& socket, const QString&) {
                       ASSERT_TRUE(QDir().mkdir(socket));
                       writeFile(socket + QStringLiteral("/kept"), "kept");
                   },
                   false, "フォルダがあります"},
        SocketCase{"FileOfAnotherUser",
                   [](const QString& socket, const QString&) {
                       writeFile(socket, "theirs");
                       ASSERT_EQ(::chown(native(socket).constData(), 65534, 65534), 0);
                   },
                   false, "通常のファイルがあります（ほかのユーザーのものです）", true}),
    CaseName());

// A first start that cannot listen says so: a later start could not bring it
// to the front.
TEST_F(SingleInstanceTest, AFirstStartThatCannotListenSaysSo)
{
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("ルミエノ"));
    ASSERT_TRUE(QDir().mkpath(socketPath()));
    writeFile(socketPath() + QStringLiteral("/kept"), "kept");
    const auto first = start(folder());
    EXPECT_TRUE(first->claimOrHandOver(0));
    ASSERT_EQ(m_host.messageBoxes().size(), 1);
    EXPECT_TRUE(m_host.messageBoxes().front().startsWith(
        QStringLiteral("ルミエノをもう一度起動しても、このウィンドウを前に出せません。\n"
                       "ソケットの場所にフォルダがあります")))
        << m_host.messageBoxes().front().toStdString();
    QApplication::setApplicationDisplayName(name);
}

// Something put at the socket's name while the first runs: a later start says
// what stands there, and the first, ending, leaves it where it is.
TEST_F(SingleInstanceTest, WhatReplacesTheSocketMeanwhileIsToldAndLeftAlone)
{
    startFirst(folder());
    ASSERT_TRUE(QFile::remove(socketPath()));
    writeFile(socketPath(), "planted");
    const Status asked = start(folder())->askToShow(0);
    EXPECT_EQ(asked.error(),
              QStringLiteral("ソケットの場所に通常のファイルがあります: ") + socketPath());
    m_first.reset();
    EXPECT_EQ(readFile(socketPath()), "planted");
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

namespace {

// Which windows were raised, in order: Qt tells a widget it raises.
class RaiseLog : public QObject
{
public:
    std::vector<QObject*> raised;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            raised.push_back(watched);
        return false;
    }
};

// Lets the window system's answers come in until the window is the active one.
bool becomesActive(QWidget& window)
{
    for (int turn = 0; turn < 100 && QApplication::activeWindow() != &window; ++turn)
        QCoreApplication::processEvents();
    return QApplication::activeWindow() == &window;
}

} // namespace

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
}

// What a later start has the first do: its window, minimised and behind
// another that has the focus, comes back, over every other, and active.
TEST(InnermostWindow, IsBroughtBackRaisedOverTheOthersAndActivated)
{
    QWidget title;
    title.show();
    QWidget game;
    game.show();
    game.showMinimized();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(becomesActive(other));

    RaiseLog log;
    for (QWidget* window : {&title, &game, &other})
        window->installEventFilter(&log);
    bringToFront(&game);
    EXPECT_FALSE(game.isMinimized());
    EXPECT_TRUE(game.isVisible());
    ASSERT_FALSE(log.raised.empty());
    EXPECT_EQ(log.raised.back(), &game);
    EXPECT_EQ(std::count(log.raised.begin(), log.raised.end(), &game), 1);
    EXPECT_EQ(std::count(log.raised.begin(), log.raised.end(), &title), 1);
    EXPECT_TRUE(becomesActive(game));
}
