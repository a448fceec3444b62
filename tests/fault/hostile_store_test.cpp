// Settings stores a careless tool or an unlucky player leaves behind: a named
// pipe, a folder, a link to a device, random bytes, a file that does not
// parse, a sparse file of gigabytes. The player and the checker finish within
// seconds, in bounded memory, and nothing the player had is lost.

#include "platform/store/ini_settings_store.h"
#include "state/game_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumieno;

namespace {

// However a store misbehaves, a program reading it must end within this.
constexpr int kFinishMs = 20000;

enum class Hostile
{
    Fifo,
    Folder,
    LinkToDevZero,
    Socket,
    RandomBytes,
    UnclosedSection,
    SparseGigabytes,
};

struct HostileCase
{
    const char* name;
    Hostile kind;
    const char* told; // what the player is told, in part
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QString out;
};

// Runs a program with the given settings root; a program that does not end
// in time is killed and reported as unfinished.
ProgramRun runWithStore(const QString& program, const QStringList& arguments, const QString& root)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    run.finished = process.waitForStarted(kFinishMs) && process.waitForFinished(kFinishMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(kFinishMs);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

QStringList toldLines(const QString& out)
{
    QStringList told;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("told: ")))
            told.append(line);
    }
    return told;
}

class HostileStoreTest : public ::testing::TestWithParam<HostileCase>
{
protected:
    QString root() const { return m_config.path(); }
    QString folder() const { return root() + QStringLiteral("/lumieno"); }
    QString store() const { return folder() + QStringLiteral("/lumieno.ini"); }

    void makeStore(Hostile kind)
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        const QByteArray path = QFile::encodeName(store());
        switch (kind) {
        case Hostile::Fifo:
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
            break;
        case Hostile::Folder:
            ASSERT_TRUE(QDir().mkpath(store()));
            break;
        case Hostile::LinkToDevZero:
            ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0);
            break;
        case Hostile::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), qsizetype(sizeof(address.sun_path)));
            std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            ::close(fd);
            break;
        }
        case Hostile::RandomBytes:
            writeFile(store(), randomBytes(4096, 11));
            break;
        case Hostile::UnclosedSection:
            writeFile(store(), "[setting\nChapter_no=4\nChara_nm=ミナ\n");
            break;
        case Hostile::SparseGigabytes:
            writeFile(store(), "[setting]\nChapter_no=4\n");
            ASSERT_EQ(::truncate(path.constData(), 4LL << 30), 0);
            break;
        }
    }

    // Everything in the settings root: names, kinds, sizes, links and the
    // content of every small file.
    QStringList snapshot() const
    {
        QStringList entries;
        QDirIterator it(root(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat info = {};
            ::lstat(QFile::encodeName(path).constData(), &info);
            QString entry = QStringLiteral("%1 %2 %3 %4")
                                .arg(path.mid(root().size()))
                                .arg(info.st_mode, 0, 8)
                                .arg(info.st_size)
                                .arg(info.st_ino);
            if (S_ISLNK(info.st_mode))
                entry += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
            else if (S_ISREG(info.st_mode) && info.st_size < (1 << 20))
                entry +=
                    QLatin1Char(' ') +
                    QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex();
            entries.append(entry);
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir m_config;
};

class NotAFileStore : public HostileStoreTest
{
};

class CheckerOnHostileStore : public HostileStoreTest
{
};

template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

// Peak resident memory of this process so far, in bytes.
qint64 peakRss()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

// The player reads its store at its start, before the title screen: nothing
// that is no regular file may hold it there. It plays with the defaults, is
// told once what is in the way, and saving leaves that thing alone.
TEST_P(NotAFileStore, ThePlayerIsNotHeldAndTheThingIsLeftAlone)
{
    makeStore(GetParam().kind);
    const QStringList before = snapshot();
    const ProgramRun run = runWithStore(QStringLiteral(LUMIENO_STORE_READER), {root()}, root());
    ASSERT_TRUE(run.finished) << "the store reader is held by the store";
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Chapter_no=0\nChara_nm=レヴィアタン\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("saved\n"))) << run.out.toStdString();
    const QStringList told = toldLines(run.out);
    ASSERT_EQ(told.size(), 1) << run.out.toStdString();
    EXPECT_TRUE(told[0].contains(QString::fromUtf8(GetParam().told))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(store())) << told[0].toStdString();
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileStore,
    ::testing::Values(
        HostileCase{"Fifo", Hostile::Fifo, "通常のファイルではありません（名前付きパイプ）"},
        HostileCase{"Folder", Hostile::Folder, "通常のファイルではありません（フォルダ）"},
        HostileCase{"LinkToDevZero", Hostile::LinkToDevZero,
                    "通常のファイルではありません（デバイス）"},
        HostileCase{"Socket", Hostile::Socket, "通常のファイルではありません（ソケット）"}),
    caseName<HostileCase>);

// The checker looks at the player's own store for the automatic interval; it
// finishes within seconds whatever is there, and leaves it exactly as it
// was: no copy aside, no write, nothing new in the folder.
TEST_P(CheckerOnHostileStore, FinishesAndLeavesTheStoreAsItWas)
{
    makeStore(GetParam().kind);
    const QStringList before = snapshot();
    const ProgramRun run = runWithStore(QStringLiteral(LUMIENO_CHECK_EXE),
                                        {QStringLiteral(LUMIENO_SOURCE_DIR "/game")}, root());
    ASSERT_TRUE(run.finished) << "the checker is held by the store";
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(store() + QStringLiteral(".bad")));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckerOnHostileStore,
    ::testing::Values(HostileCase{"Fifo", Hostile::Fifo, ""},
                      HostileCase{"Folder", Hostile::Folder, ""},
                      HostileCase{"LinkToDevZero", Hostile::LinkToDevZero, ""},
                      HostileCase{"RandomBytes", Hostile::RandomBytes, ""},
                      HostileCase{"UnclosedSection", Hostile::UnclosedSection, ""},
                      HostileCase{"SparseGigabytes", Hostile::SparseGigabytes, ""}),
    caseName<HostileCase>);

// 4 KB of random bytes: no text, so nothing of it is read; it is copied
// aside before the first save and comes back byte for byte from the copy;
// the player is told once.
TEST(RandomBytesStore, IsCopiedAsideAndRecoverable)
{
    QTemporaryDir config;
    IniSettingsStore store(config.path());
    const QString path = store.filePath(kApplication);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray original = randomBytes(4096, 7);
    writeFile(path, original);
    QStringList told;
    store.setProblemHandler([&](const QString& message) { told.append(message); });

    GameState state;
    LoadSettings(state, store);
    EXPECT_EQ(state.CharaName, kDefaultName);
    EXPECT_EQ(readStoredProgress(store), 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("設定ファイルが壊れていました: ") + path))
        << told[0].toStdString();
    EXPECT_EQ(readFile(path + QStringLiteral(".bad")), original);

    state.CharaName = QStringLiteral("ミナ");
    SaveSettings(state, store);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(readFile(path + QStringLiteral(".bad")), original);
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(settings.value(QStringLiteral("setting/Chara_nm")).toString(),
              QStringLiteral("ミナ"));
}

// A sparse store of 4 GiB is neither read nor copied: the player's memory
// stays where it was, and at the first save the file is moved aside whole.
TEST(SparseStore, IsMovedAsideUnreadInBoundedMemory)
{
    QTemporaryDir config;
    IniSettingsStore store(config.path());
    const QString path = store.filePath(kApplication);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeFile(path, "[setting]\nChapter_no=4\n");
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 4LL << 30), 0);
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    int told = 0;
    store.setProblemHandler([&](const QString&) { ++told; });

    const qint64 memory = peakRss();
    GameState state;
    LoadSettings(state, store);
    EXPECT_EQ(readStoredProgress(store), 0);
    SaveSettings(state, store);
    EXPECT_LT(peakRss() - memory, 256LL << 20);
    EXPECT_EQ(told, 1);

    struct stat aside = {};
    ASSERT_EQ(::stat(QFile::encodeName(path + QStringLiteral(".bad")).constData(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino);
    EXPECT_EQ(aside.st_size, 4LL << 30);
    EXPECT_EQ(aside.st_blocks, before.st_blocks);
    EXPECT_EQ(IniSettingsStore(config.path()).readSetting(kApplication, kSection, kKeyName, {}),
              kDefaultName);
}
