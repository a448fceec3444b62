#include "platform/ini_settings_store.h"
#include "support/case_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumieno;

namespace {

const QString kApp = QStringLiteral("lumieno");
const QString kSection = QStringLiteral("setting");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ino_t inodeOf(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_ino;
}

class IniSettingsStoreTest : public testing::Test
{
protected:
    QString root() const { return m_dir.path(); }
    QString iniPath() const { return root() + "/lumieno/lumieno.ini"; }

    QTemporaryDir m_dir;
};

class RoundTrip : public IniSettingsStoreTest, public testing::WithParamInterface<QString>
{
};

} // namespace

// Values written by one store are read back exactly from the file by another
// one. The file is copied to a second root first, so that it is parsed afresh
// and not taken from Qt's cache of open settings files.
TEST_P(RoundTrip, ValueComesBackExactlyFromTheFile)
{
    const QString value = GetParam();
    {
        IniSettingsStore store(root());
        store.writeSetting(kApp, kSection, "Chara_nm", value);
        EXPECT_EQ(store.readSetting(kApp, kSection, "Chara_nm", "default"), value);
    }
    QTemporaryDir other;
    writeFile(other.path() + "/lumieno/lumieno.ini", readFile(iniPath()));
    IniSettingsStore fresh(other.path());
    EXPECT_EQ(fresh.readSetting(kApp, kSection, "Chara_nm", "default"), value);
}

INSTANTIATE_TEST_SUITE_P(
    TrickyValues, RoundTrip,
    testing::Values(QStringLiteral("レヴィアタン"), QStringLiteral("  spaced  "),
                    QStringLiteral(" "), QStringLiteral("a, b, c"), QStringLiteral("a,b"),
                    QStringLiteral(","), QStringLiteral("\"quoted\""), QStringLiteral("say \"hi\""),
                    QStringLiteral("C:\\dir\\file"), QStringLiteral("\\"), QStringLiteral("a=b"),
                    QStringLiteral("semi;colon"), QStringLiteral("#hash"), QStringLiteral(";start"),
                    QStringLiteral("-32768"), QStringLiteral(""), QStringLiteral("@Variant(0)"),
                    QStringLiteral("@"), QStringLiteral("tab\tand\nline"),
                    QStringLiteral("［＠］、全角　スペース")),
    [](const testing::TestParamInfo<QString>& value) { return textCaseName(value.param); });

TEST_F(IniSettingsStoreTest, KeepsKeysAndSectionsAsGiven)
{
    IniSettingsStore store(root());
    EXPECT_EQ(store.filePath(kApp), iniPath());
    store.writeSetting(kApp, kSection, "Chapter_no", "3");
    store.writeSetting(kApp, kSection, "Message_speed", "1");
    const QByteArray text = readFile(iniPath());
    EXPECT_TRUE(text.contains("[setting]\n")) << text.data();
    EXPECT_TRUE(text.contains("\nChapter_no=3\n")) << text.data();
    EXPECT_TRUE(text.contains("\nMessage_speed=1\n")) << text.data();
}

TEST_F(IniSettingsStoreTest, AnAbsentKeyGivesTheDefaultAndWritesNothing)
{
    {
        IniSettingsStore store(root());
        EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "0");
        EXPECT_EQ(store.readSetting(kApp, "other", "Chara_nm", "x"), "x");
    }
    EXPECT_FALSE(QFileInfo::exists(root() + "/lumieno"));

    IniSettingsStore store(root());
    store.writeSetting(kApp, kSection, "Sound_use", "1");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "0");
    EXPECT_EQ(store.readSetting(kApp, kSection, "sound_use", "absent"), "absent");
}

TEST_F(IniSettingsStoreTest, TwoStoresOnOneRootSeeEachOthersWrites)
{
    {
        IniSettingsStore first(root());
        first.writeSetting(kApp, kSection, "Chapter_no", "2");
    }
    {
        IniSettingsStore second(root());
        EXPECT_EQ(second.readSetting(kApp, kSection, "Chapter_no", "0"), "2");
        second.writeSetting(kApp, kSection, "Chapter_no", "4");
        second.writeSetting(kApp, kSection, "Chara_nm", "名前");
    }
    IniSettingsStore third(root());
    EXPECT_EQ(third.readSetting(kApp, kSection, "Chapter_no", "0"), "4");
    EXPECT_EQ(third.readSetting(kApp, kSection, "Chara_nm", ""), "名前");
}

TEST_F(IniSettingsStoreTest, ApplicationsHaveTheirOwnFiles)
{
    IniSettingsStore store(root());
    store.writeSetting("one", kSection, "Key", "1");
    store.writeSetting("two", kSection, "Key", "2");
    EXPECT_TRUE(QFileInfo::exists(root() + "/one/one.ini"));
    EXPECT_TRUE(QFileInfo::exists(root() + "/two/two.ini"));
    EXPECT_EQ(store.readSetting("one", kSection, "Key", ""), "1");
    EXPECT_EQ(store.readSetting("two", kSection, "Key", ""), "2");
}

TEST_F(IniSettingsStoreTest, HandEditedValuesReadAsTheirText)
{
    writeFile(iniPath(),
              "[setting]\nChara_nm=a, b\nMessage_speed = 2 \nSound_use=\nOdd=@Invalid()\n");
    IniSettingsStore store(root());
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chara_nm", ""), "a, b");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Message_speed", ""), "2");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Sound_use", "1"), "");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Odd", "default"), "default");
}

TEST_F(IniSettingsStoreTest, EveryWriteReplacesTheFileByRename)
{
    IniSettingsStore store(root());
    store.writeSetting(kApp, kSection, "Chapter_no", "1");
    const ino_t before = inodeOf(iniPath());
    store.writeSetting(kApp, kSection, "Chapter_no", "2");
    EXPECT_NE(inodeOf(iniPath()), before);
    EXPECT_TRUE(readFile(iniPath()).contains("Chapter_no=2"));
    // Nothing but the store is left in its folder.
    EXPECT_EQ(QDir(root() + "/lumieno").entryList(QDir::Files | QDir::Hidden),
              QStringList{"lumieno.ini"});
}

TEST_F(IniSettingsStoreTest, ADamagedFileIsCopiedAsideAndReportedOnce)
{
    const QByteArray damaged = "[setting\nChara_nm=abc\n[other]\nKey=1\n";
    writeFile(iniPath(), damaged);
    writeFile(iniPath() + ".bad", "an older copy");

    QStringList problems;
    IniSettingsStore store(root());
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    EXPECT_EQ(store.readSetting(kApp, "other", "Key", ""), "1");
    store.readSetting(kApp, kSection, "Chapter_no", "0");
    store.writeSetting(kApp, kSection, "Chapter_no", "3");

    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].endsWith(iniPath() + ".bad.1")) << problems[0].toStdString();
    EXPECT_EQ(readFile(iniPath() + ".bad.1"), damaged);
    EXPECT_EQ(readFile(iniPath() + ".bad"), "an older copy");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "3");
}

TEST_F(IniSettingsStoreTest, AFolderThatCannotBeMadeIsReportedOnce)
{
    // The application folder is taken by a file, so nothing can be written
    // there, not even by root.
    writeFile(root() + "/lumieno", "not a folder");
    QStringList problems;
    IniSettingsStore store(root());
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    store.writeSetting(kApp, kSection, "Chapter_no", "1");
    store.writeSetting(kApp, kSection, "Chapter_no", "2");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], QStringLiteral("設定を保存できません。設定フォルダに書き込めません: ") +
                               root() + "/lumieno");
}

// A write that fails (here: no file of this process may grow, which holds for
// root too) leaves the old store as it was.
TEST_F(IniSettingsStoreTest, AFailedWriteLeavesTheOldFileIntact)
{
    IniSettingsStore store(root());
    QStringList problems;
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    store.writeSetting(kApp, kSection, "Chapter_no", "1");
    const QByteArray before = readFile(iniPath());

    rlimit old = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 0;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store.writeSetting(kApp, kSection, "Chara_nm", "new name");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(QDir(root() + "/lumieno").entryList(QDir::Files | QDir::Hidden),
              QStringList{"lumieno.ini"});
}

TEST_F(IniSettingsStoreTest, AReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    IniSettingsStore store(root());
    QStringList problems;
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    store.writeSetting(kApp, kSection, "Chapter_no", "1");
    const QByteArray before = readFile(iniPath());
    const QString folder = root() + "/lumieno";
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    store.writeSetting(kApp, kSection, "Chapter_no", "2");
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(problems.size(), 1);
}

TEST(IniSettingsStoreRoot, FollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), "/tmp/somewhere");
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), QDir::homePath() + "/.config");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), QDir::homePath() + "/.config");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), QDir::homePath() + "/.config");
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}
