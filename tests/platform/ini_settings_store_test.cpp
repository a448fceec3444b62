#include "platform/files/native_path.h"
#include "platform/store/ini_settings_store.h"
#include "support/case_name.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumieno;

namespace {

const QString kApp = QStringLiteral("lumieno");
const QString kSection = QStringLiteral("setting");

// A missing or unreadable file gives empty bytes, just like an empty one, so compare with known
// content or test for existence where the difference matters.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folder as well. A failed open leaves this helper but not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Tells a replaced file from one written in place: a file renamed over another brings its own
// inode along. This follows symbolic links, unlike modeOf.
ino_t inodeOf(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_ino;
}

// Runs what with no file of this process allowed to grow, which holds for
// root too: every write fails.
void withNoRoomToWrite(const std::function<void()>& what)
{
    rlimit old = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit none = old;
    // Lowers the soft limit and keeps the hard one, since an unprivileged process could not raise
    // a hard limit again afterwards.
    none.rlim_cur = 0;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    what();
    // The limit goes back before the signal handler; the other way round, a write in between could
    // still end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// Gives each test a root of its own, so that stores, copies and locks of one test can't reach
// another.
class IniSettingsStoreTest : public testing::Test
{
protected:
    QString root() const { return m_dir.path(); }
    // The application's name is used twice, for the folder and for the file in it.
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
        // This read may be served from memory; the one from the copied file below is the proof
        // that the text on disk is right.
        EXPECT_EQ(store.readSetting(kApp, kSection, "Chara_nm", "default"), value);
    }
    QTemporaryDir other;
    writeFile(other.path() + "/lumieno/lumieno.ini", readFile(iniPath()));
    IniSettingsStore fresh(other.path());
    EXPECT_EQ(fresh.readSetting(kApp, kSection, "Chara_nm", "default"), value);
}

// Each value means something to an ini parser unless it is quoted or escaped: commas make a list
// in QSettings, a leading @ marks a typed value, a semicolon starts a comment, and bare spaces at
// the ends are trimmed. The empty text must come back empty and not as "default", since the key is
// there.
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
    // The file is read while the store is still open, so a write has to be on disk when the call
    // returns and may not wait for the destructor.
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
    // Checked after the store is gone, so a write put off until destruction would be noticed too.
    EXPECT_FALSE(QFileInfo::exists(root() + "/lumieno"));

    IniSettingsStore store(root());
    store.writeSetting(kApp, kSection, "Sound_use", "1");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "0");
    // Keys are told apart by case: Sound_use was written, so sound_use is absent.
    EXPECT_EQ(store.readSetting(kApp, kSection, "sound_use", "absent"), "absent");
}

TEST_F(IniSettingsStoreTest, TwoStoresOnOneRootSeeEachOthersWrites)
{
    {
        IniSettingsStore first(root());
        first.writeSetting(kApp, kSection, "Chapter_no", "2");
    }
    {
        // The earlier store is closed by now, so the value has to come from the file and not from
        // an object still alive.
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
    // Covers what a person may type: "a, b" stays one text instead of becoming a list, spaces
    // around the equals sign and at the end are dropped, and an empty value reads as empty, not as
    // the default "1". @Invalid() is the spelling QSettings uses for no value, so it counts as
    // absent and gives the default.
    writeFile(iniPath(),
              "[setting]\nChara_nm=a, b\nMessage_speed = 2 \nSound_use=\nOdd=@Invalid()\n");
    IniSettingsStore store(root());
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chara_nm", ""), "a, b");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Message_speed", ""), "2");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Sound_use", "1"), "");
    EXPECT_EQ(store.readSetting(kApp, kSection, "Odd", "default"), "default");
}

TEST_F(IniSettingsStoreTest, ASectionIsListedAsItsTextsInTheOrderOfItsKeys)
{
    writeFile(iniPath(), "[pad]\nz=last\nOdd=@Invalid()\n+lefty=a, b\na=\n[other]\nq=1\n");
    IniSettingsStore store(root());
    EXPECT_EQ(store.readSection(kApp, "pad"),
              (SettingValues{{"+lefty", "a, b"}, {"a", ""}, {"z", "last"}}));
    EXPECT_TRUE(store.readSection(kApp, "absent").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(iniPath() + ".bad"));
}

TEST_F(IniSettingsStoreTest, EveryWriteReplacesTheFileByRename)
{
    IniSettingsStore store(root());
    store.writeSetting(kApp, kSection, "Chapter_no", "1");
    // The new file must exist beside the old one before it takes its place, so the two can't share
    // an inode. Writing in place would leave the number unchanged.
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
    // The first heading lacks its closing bracket, while the section after it is whole and must
    // still be readable.
    const QByteArray damaged = "[setting\nChara_nm=abc\n[other]\nKey=1\n";
    writeFile(iniPath(), damaged);
    // The first choice of name is taken, so the copy has to go to .bad.1 and leave the older one
    // alone.
    writeFile(iniPath() + ".bad", "an older copy");

    QStringList problems;
    IniSettingsStore store(root());
    // Set before the first read, because it is the read that finds the damage and reports it.
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    EXPECT_EQ(store.readSetting(kApp, "other", "Key", ""), "1");
    // This read and the write after it touch the same damaged file again and must not add a second
    // report or a second copy.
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
    // Both writes fail for the same reason, and the player hears of it once and not at each save.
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
    // Taken after one good write, so there is an old state that a failed write could spoil.
    const QByteArray before = readFile(iniPath());

    withNoRoomToWrite([&] { store.writeSetting(kApp, kSection, "Chara_nm", "new name"); });

    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(problems.size(), 1);
    // The failed attempt must clear up after itself: a partly written temporary file would appear
    // in this listing.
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
    // Without write permission on the folder no file can be added or renamed in it, although the
    // ini file itself could still be written. A store that fell back to writing in place would
    // fail the comparison below.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    store.writeSetting(kApp, kSection, "Chapter_no", "2");
    // The permission is given back before the checks, as QTemporaryDir could not empty the folder
    // otherwise.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(problems.size(), 1);
}

TEST(IniSettingsStoreRoot, FollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives the same empty bytes for an unset and an empty variable, so whether it was set
    // is kept separately.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), "/tmp/somewhere");
    // The XDG base directory rules count a relative path as invalid and an empty value as unset,
    // so both lead to .config in the home folder.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), QDir::homePath() + "/.config");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), QDir::homePath() + "/.config");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(IniSettingsStore::defaultConfigRoot(), QDir::homePath() + "/.config");
    // If the variable was not set at the start, the qunsetenv above has already restored that
    // state.
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}

namespace {

// Lists hidden and special entries too, so that a stray temporary, lock or copy in the folder
// makes a comparison fail.
QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Uses lstat, so a symbolic link is reported as a link and not as the file it names.
mode_t modeOf(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode;
}

} // namespace

// The store reached through a symbolic link (a dotfile manager's) stays a
// link; the file it names is rewritten.
TEST_F(IniSettingsStoreTest, AStoreThatIsASymbolicLinkStaysOne)
{
    const QString target = root() + "/dotfiles/lumieno.ini";
    writeFile(target, "[setting]\nChapter_no=2\n");
    // writeFile made the dotfiles folder alone; the folder that is to hold the link has to be made
    // here.
    ASSERT_TRUE(QDir().mkpath(root() + "/lumieno"));
    ASSERT_EQ(
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(iniPath()).constData()),
        0);
    IniSettingsStore store(root());
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "2");
    EXPECT_TRUE(
        store.writeSettings(kApp, kSection, {{"Chapter_no", "3"}, {"Chara_nm", "ミナ"}}).ok());
    // A plain rename onto the store's path would put a regular file in place of the link and leave
    // the target with the old text, so the link must be followed first.
    EXPECT_TRUE(S_ISLNK(modeOf(iniPath())));
    // An existing key is changed where it stands, and a new one is added at the end of its
    // section.
    EXPECT_EQ(readFile(target), "[setting]\nChapter_no=3\nChara_nm=ミナ\n");
    // Both folders are checked for leftovers, since a temporary file could have been made beside
    // the link or beside the target.
    EXPECT_EQ(folderListing(root() + "/lumieno"), QStringList{"lumieno.ini"});
    EXPECT_EQ(folderListing(root() + "/dotfiles"), QStringList{"lumieno.ini"});
}

// Read-only by its permission bits, which holds for root too: the file is
// left as it is, the player is told once, and the game goes on with what it
// holds in memory.
TEST_F(IniSettingsStoreTest, AReadOnlyStoreIsLeftAsItIs)
{
    const QByteArray before = "[setting]\nChapter_no=2\n";
    writeFile(iniPath(), before);
    // Replacing a file by rename needs permission on the folder, not on the file, so the mode
    // alone would not stop the write: the store has to look at it and refuse.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    IniSettingsStore store(root());
    QStringList problems;
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    EXPECT_FALSE(store.writeSettings(kApp, kSection, {{"Chapter_no", "3"}}).ok());
    store.writeSetting(kApp, kSection, "Chara_nm", "ミナ");
    EXPECT_EQ(readFile(iniPath()), before);
    EXPECT_EQ(modeOf(iniPath()) & 07777, 0444u);
    // Comparing the whole list also shows that the second failed write added no message.
    EXPECT_EQ(problems,
              QStringList{QStringLiteral("設定を保存できません。設定ファイルが読み取り専用です: ") +
                          iniPath()});
    // The value refused by the disk is still kept in memory, so the running game reads back 3
    // while the file says 2.
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "3");
    EXPECT_EQ(folderListing(root() + "/lumieno"), QStringList{"lumieno.ini"});
}

// A store the program makes is the reader's alone, as the record and the
// lock beside it are; one that is there keeps the mode its reader gave it.
TEST_F(IniSettingsStoreTest, ANewStoreIsTheReadersAloneAndAnOldOneKeepsItsMode)
{
    IniSettingsStore store(root());
    ASSERT_TRUE(store.writeSettings(kApp, kSection, {{"Chapter_no", "1"}}).ok());
    EXPECT_EQ(modeOf(iniPath()) & 07777, 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0640), 0);
    ASSERT_TRUE(store.writeSettings(kApp, kSection, {{"Chapter_no", "2"}}).ok());
    EXPECT_EQ(modeOf(iniPath()) & 07777, 0640u);
    EXPECT_EQ(readFile(iniPath()), "[setting]\nChapter_no=2\n");
}

// A write the system refuses (a file past the process's size limit, as a
// full disk refuses one) is told with the system's own reason; nothing is
// left beside the store.
TEST_F(IniSettingsStoreTest, AFailedWriteIsToldWithTheSystemsReason)
{
    IniSettingsStore store(root());
    QStringList problems;
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    store.writeSetting(kApp, kSection, "Chapter_no", "1");
    withNoRoomToWrite([&] { store.writeSetting(kApp, kSection, "Chara_nm", "new name"); });
    EXPECT_EQ(
        problems,
        QStringList{QStringLiteral("設定を保存できません。設定ファイルを書き込めませんでした（") +
                    QString::fromLocal8Bit(std::strerror(EFBIG)) + QStringLiteral("）: ") +
                    iniPath()});
    EXPECT_EQ(folderListing(root() + "/lumieno"), QStringList{"lumieno.ini"});
}

// What a write killed halfway left beside the store goes when the store is
// first read; what is not of its writes stays.
TEST_F(IniSettingsStoreTest, APartLeftByAKilledWriteGoesAtTheFirstRead)
{
    writeFile(iniPath(), "[setting]\nChapter_no=2\n");
    const QString folder = root() + "/lumieno/";
    writeFile(folder + ".lumieno.ini.0123456789abcdef.part", "[setting]\nChap");
    writeFile(folder + ".lumieno.ini.notes.part", "kept");
    IniSettingsStore store(root());
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "2");
    EXPECT_EQ(folderListing(root() + "/lumieno"),
              (QStringList{".lumieno.ini.notes.part", "lumieno.ini"}));
    IniSettingsStore looking(root(), IniSettingsStore::Access::ReadOnly);
    writeFile(folder + ".lumieno.ini.0123456789abcdef.part", "[setting]\nChap");
    looking.readSetting(kApp, kSection, "Chapter_no", "0");
    EXPECT_TRUE(QFileInfo::exists(folder + ".lumieno.ini.0123456789abcdef.part"))
        << "a store only read changes nothing on disk";
}

// A folder in place of the store is never read nor replaced.
TEST_F(IniSettingsStoreTest, AFolderInPlaceOfTheStoreIsLeftAlone)
{
    // Makes a folder with the very name of the ini file.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    IniSettingsStore store(root());
    QStringList problems;
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "0");
    EXPECT_EQ(store.writeSettings(kApp, kSection, {{"Chapter_no", "3"}}).reason(),
              Failure::Reason::NotAFile);
    // One report for the read and the write together.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(
        QStringLiteral(
            "設定を保存できません。設定ファイルが通常のファイルではありません（フォルダ）: ") +
        iniPath()))
        << problems[0].toStdString();
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
    // The folder was neither moved aside nor joined by a copy.
    EXPECT_EQ(folderListing(root() + "/lumieno"), QStringList{"lumieno.ini"});
}

namespace {

struct DamagedStore
{
    const char* name;
    QByteArray bytes;
    // Counted from 1, as shown to the player in the message.
    int line;
    // Decides what the first read must give: the stored 4 if the rest of the file is used, or the
    // default 0 if the file is rejected as a whole.
    bool read; // whether what parses is read
};

class DamagedStoreTest : public IniSettingsStoreTest,
                         public testing::WithParamInterface<DamagedStore>
{
};

} // namespace

// A damaged store is copied aside byte for byte before anything is written;
// the player is told once which file, which line, and where the copy is.
TEST_P(DamagedStoreTest, IsCopiedAsideBeforeAnythingIsWritten)
{
    const DamagedStore& c = GetParam();
    writeFile(iniPath(), c.bytes);
    QStringList problems;
    IniSettingsStore store(root());
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), c.read ? "4" : "0");
    // The report and the copy are both there after a read alone, before any write has been tried.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(readFile(iniPath() + ".bad"), c.bytes);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("設定ファイルが壊れていました: ") +
                                       iniPath() + QStringLiteral("\n%1 行目、").arg(c.line)))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[0].endsWith(QStringLiteral("元のファイルを写して残しました: ") +
                                     iniPath() + ".bad"))
        << problems[0].toStdString();

    EXPECT_TRUE(store.writeSettings(kApp, kSection, {{"Chara_nm", "ミナ"}}).ok());
    // The write that mends the file is not a new problem and leaves the copy as it was made.
    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(readFile(iniPath() + ".bad"), c.bytes);
    // Reads the result with plain QSettings, so the mended file is judged by a parser other than
    // the store under test.
    QSettings settings(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("setting/Chara_nm").toString(), "ミナ");
    EXPECT_EQ(settings.status(), QSettings::NoError);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    testing::Values(
        DamagedStore{"NotUtf8", "[setting]\nChapter_no=4\nChara_nm=\x83\x8C\x83\x94\n", 3, false},
        DamagedStore{"NulByte", QByteArray("[setting]\nChapter_no=4\0\n", 24), 2, false},
        DamagedStore{"UnclosedSection", "[other]\nx=1\n[setting\nChapter_no=4\n", 3, true},
        DamagedStore{"LineWithoutEquals", "[setting]\r\nChapter_no=4\r\nhello\r\n", 3, true}),
    [](const testing::TestParamInfo<DamagedStore>& param) {
        return std::string(param.param.name);
    });

// A store larger than the limit is not read; it is moved aside by rename,
// however large it is (here a sparse file of 1 GiB), at the first write.
TEST_F(IniSettingsStoreTest, AnOversizedStoreIsMovedAsideAtTheFirstWrite)
{
    writeFile(iniPath(), "[setting]\nChapter_no=4\n");
    // Growing a file with truncate adds a hole and not data, so 1 GiB takes hardly any disk space
    // or time.
    ASSERT_EQ(::truncate(QFile::encodeName(iniPath()).constData(), 1LL << 30), 0);
    const ino_t inode = inodeOf(iniPath());
    QStringList problems;
    IniSettingsStore store(root());
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    // The valid text at the start of the file is not used either: the size rules out the whole
    // file, and the default comes back.
    EXPECT_EQ(store.readSetting(kApp, kSection, "Chapter_no", "0"), "0");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("64 KiB"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].endsWith(iniPath() + ".bad")) << problems[0].toStdString();
    // The message already names the place of the old file, but the move waits for the first write,
    // so reading alone changes nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(iniPath() + ".bad"));

    EXPECT_TRUE(store.writeSettings(kApp, kSection, {{"Chara_nm", "ミナ"}}).ok());
    EXPECT_EQ(problems.size(), 1);
    // The same inode means the file was renamed; a copy would have a new one and would have to
    // carry the whole 1 GiB.
    EXPECT_EQ(inodeOf(iniPath() + ".bad"), inode);
    EXPECT_EQ(QFileInfo(iniPath() + ".bad").size(), 1LL << 30);
    // The new store starts empty: Chapter_no=4 from the oversized file is not carried over.
    EXPECT_EQ(readFile(iniPath()), "[setting]\nChara_nm=ミナ\n");
}

// The read-only store (the checker's) reads a damaged store as it is and
// changes nothing: no copy, no write, not even the old lock file is cleared.
TEST_F(IniSettingsStoreTest, TheReadOnlyStoreChangesNothingOnDisk)
{
    const QByteArray damaged = "[setting\nChapter_no=4\n";
    writeFile(iniPath(), damaged);
    // Stands for a lock file left behind earlier, which a store that may write could clear away.
    writeFile(iniPath() + ".lock", "");
    {
        IniSettingsStore store(root(), IniSettingsStore::Access::ReadOnly);
        EXPECT_EQ(store.readSetting(kApp, "setting", "Chapter_no", "0"), "4");
        // The write counts as done although nothing reaches the disk; the value is held in memory,
        // as the next read shows.
        EXPECT_TRUE(store.writeSettings(kApp, kSection, {{"Chapter_no", "5"}}).ok());
        EXPECT_EQ(store.readSetting(kApp, "setting", "Chapter_no", "0"), "5");
        IniSettingsStore fresh(root(), IniSettingsStore::Access::ReadOnly);
        // A write for an application without a folder: the listing of the root below would show it
        // if a folder called other had been made.
        fresh.writeSetting("other", kSection, "Key", "1");
    }
    EXPECT_EQ(readFile(iniPath()), damaged);
    EXPECT_EQ(folderListing(root()), QStringList{"lumieno"});
    // The ini file and the lock file are all there is, so the damaged file was read without a .bad
    // copy.
    EXPECT_EQ(folderListing(root() + "/lumieno"), (QStringList{"lumieno.ini", "lumieno.ini.lock"}));
}

// Several keys are one write: when it fails, none of them reaches the disk.
TEST_F(IniSettingsStoreTest, SeveralKeysReachTheDiskTogetherOrNotAtAll)
{
    IniSettingsStore store(root());
    ASSERT_TRUE(store.writeSettings(kApp, kSection, {{"Chapter_no", "1"}, {"Chara_nm", "a"}}).ok());
    const QByteArray before = readFile(iniPath());
    EXPECT_EQ(before, "[setting]\nChapter_no=1\nChara_nm=a\n");

    // Declared outside because the helper takes a function without a result; the lambda stores the
    // status here.
    Status failed;
    withNoRoomToWrite([&] {
        failed = store.writeSettings(kApp, kSection, {{"Chapter_no", "2"}, {"Chara_nm", "b"}});
    });

    EXPECT_EQ(failed.reason(), Failure::Reason::NotWritten);
    EXPECT_EQ(readFile(iniPath()), before);
    // The next write that succeeds also brings along the values of the failed one, as they were
    // still held in memory: chapter 2 and name b appear together with the new speed.
    EXPECT_TRUE(store.writeSettings(kApp, kSection, {{"Message_speed", "3"}}).ok());
    EXPECT_EQ(readFile(iniPath()), "[setting]\nChapter_no=2\nChara_nm=b\nMessage_speed=3\n");
}

// Each game keeps a store of its own, named after its folder: the game beside
// the program keeps lumieno.ini, any other gets <folder name>-<8 hex digits of
// a hash of its canonical path>.
namespace {

struct StoreNameCase
{
    const char* name;
    const char* folder; // the game's, under the test's root
    const char* named;  // what the store is named before its hash; "lumieno": no hash
};

void PrintTo(const StoreNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreNameForGame : public IniSettingsStoreTest,
                         public testing::WithParamInterface<StoreNameCase>
{
};

// Works out the expected ending separately from the store: the first 4 bytes of the SHA-256 of the
// path, which make 8 hex digits. The folder must exist, as canonicalFilePath gives an empty text
// otherwise.
QString hashOf(const QString& folder)
{
    const QByteArray canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).first(4).toHex());
}

} // namespace

TEST_P(StoreNameForGame, TellsWhoseGameItIs)
{
    const StoreNameCase& c = GetParam();
    const QString program = root() + "/program";
    ASSERT_TRUE(QDir().mkpath(program));
    // A second way to the program's folder, to show that paths are compared after links are
    // resolved.
    ASSERT_TRUE(QFile::link(program, root() + "/link-to-program"));
    const QString game = root() + QLatin1Char('/') + QString::fromUtf8(c.folder);
    ASSERT_TRUE(QDir().mkpath(game));

    const QString named = IniSettingsStore::storeNameForGame(kApp, game, program);
    const QString expected = QString::fromUtf8(c.named);
    // A game in the program's folder gets the bare name; any other gets the readable part, a
    // hyphen and the hash of its path.
    EXPECT_EQ(named, expected == kApp ? kApp : expected + "-" + hashOf(game));
}

// The readable part loses its leading dots, so that no store is hidden, becomes "game" if nothing
// is left, and is cut to 32 characters: the 36 of 0 to z end at v. Characters are counted whole,
// not in UTF-16 units: 31 digits and one emoji are 32 characters but 33 units, and the second
// emoji is dropped without splitting the first.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreNameForGame,
    testing::Values(StoreNameCase{"TheProgramsOwnGame", "program", "lumieno"},
                    StoreNameCase{"TheProgramsGameThroughALink", "link-to-program", "lumieno"},
                    StoreNameCase{"TheProgramsGameByAnotherPath", "program/../program/.",
                                  "lumieno"},
                    StoreNameCase{"AGameElsewhere", "mygame", "mygame"},
                    StoreNameCase{"JapaneseName", "ゲーム 体験版", "ゲーム 体験版"},
                    StoreNameCase{"ControlsBecomeUnderscores", "a\tb\nc\x7f", "a_b_c_"},
                    StoreNameCase{"NeverHidden", "..mygame", "mygame"},
                    StoreNameCase{"NothingButDots", "...", "game"},
                    StoreNameCase{"LongNameKeepsItsStart", "0123456789abcdefghijklmnopqrstuvwxyz",
                                  "0123456789abcdefghijklmnopqrstuv"},
                    StoreNameCase{"WholeCharactersOnly", "0123456789012345678901234567890😀😀",
                                  "0123456789012345678901234567890😀"}),
    CaseName());

// A game folder named in code page 932, as a Japanese Windows left it: named
// as it reads there, its hash from the bytes of its path as they are.
TEST_F(IniSettingsStoreTest, AFolderNameNotInUtf8IsReadInCodePage932)
{
    ASSERT_TRUE(QDir().mkpath(root() + "/program"));
    const QByteArray real =
        QFile::encodeName(QFileInfo(root()).canonicalFilePath()) + "/\x83\x51\x81\x5b\x83\x80";
    ASSERT_EQ(::mkdir(real.constData(), 0755), 0);
    const QString game = pathFromNative(real);
    const QString named = IniSettingsStore::storeNameForGame(kApp, game, root() + "/program");
    EXPECT_EQ(named,
              QStringLiteral("ゲーム-") +
                  QString::fromLatin1(
                      QCryptographicHash::hash(real, QCryptographicHash::Sha256).first(4).toHex()));
    // Through a link to it, the same.
    ASSERT_EQ(::symlink(real.constData(), QFile::encodeName(root() + "/link").constData()), 0);
    EXPECT_EQ(IniSettingsStore::storeNameForGame(kApp, root() + "/link", root() + "/program"),
              named);
}

// The folder name "lumieno" elsewhere is no way into the program's own store.
TEST_F(IniSettingsStoreTest, AFolderNamedAfterTheProgramIsStillAnotherGame)
{
    ASSERT_TRUE(QDir().mkpath(root() + "/program"));
    ASSERT_TRUE(QDir().mkpath(root() + "/other/lumieno"));
    // Such a folder gives lumieno with a hash behind it, so the bare name stays with the game
    // beside the program.
    EXPECT_NE(
        IniSettingsStore::storeNameForGame(kApp, root() + "/other/lumieno", root() + "/program"),
        kApp);
}

// Two copies of one game, in folders of the same name, keep stores apart.
TEST_F(IniSettingsStoreTest, TwoCopiesOfAGameKeepStoresOfTheirOwn)
{
    for (const char* folder : {"/program", "/a/mygame", "/b/mygame"})
        ASSERT_TRUE(QDir().mkpath(root() + folder));
    const QString a =
        IniSettingsStore::storeNameForGame(kApp, root() + "/a/mygame", root() + "/program");
    const QString b =
        IniSettingsStore::storeNameForGame(kApp, root() + "/b/mygame", root() + "/program");
    // The readable part is mygame in both names; the hash of the full path makes the difference.
    EXPECT_NE(a, b);

    // The third argument names the ini file, while the folder still comes from the application's
    // name passed with each call.
    IniSettingsStore storeA(root(), IniSettingsStore::Access::ReadWrite, a);
    IniSettingsStore storeB(root(), IniSettingsStore::Access::ReadWrite, b);
    storeA.writeSetting(kApp, kSection, "Chapter_no", "2");
    storeB.writeSetting(kApp, kSection, "Chapter_no", "4");
    // Opened afresh, so the 2 has to come from the file of the first copy and not from the memory
    // of storeA.
    EXPECT_EQ(IniSettingsStore(root(), IniSettingsStore::Access::ReadOnly, a)
                  .readSetting(kApp, kSection, "Chapter_no", "0"),
              "2");
    EXPECT_EQ(readFile(root() + "/lumieno/" + b + ".ini"), "[setting]\nChapter_no=4\n");
    // Neither write went to the program's own store, which was not even created.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    // The suffix takes the place of .ini, so files kept beside a store carry its name and two
    // games do not share a lock.
    EXPECT_EQ(storeA.pathBeside(kApp, u".lock"), root() + "/lumieno/" + a + ".lock");
}

// A named store is the program's own store in every way: a damaged one is
// copied aside under its own name before anything is written over it.
TEST_F(IniSettingsStoreTest, ANamedStoreIsCopiedAsideWhenDamaged)
{
    // The name is written out by hand, as the store takes it as given and needs no game folder
    // behind it.
    const QString path = root() + "/lumieno/mygame-1a2b3c4d.ini";
    const QByteArray damaged = "[setting\nChapter_no=3\n";
    writeFile(path, damaged);
    QStringList problems;
    IniSettingsStore store(root(), IniSettingsStore::Access::ReadWrite, "mygame-1a2b3c4d");
    store.setProblemHandler([&](const QString& message) { problems.append(message); });
    EXPECT_EQ(store.filePath(kApp), path);
    // The first access is a write, not a read, so the write itself has to notice the damage and
    // make the copy before it replaces the file.
    store.writeSetting(kApp, kSection, "Chapter_no", "4");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].endsWith(path + ".bad")) << problems[0].toStdString();
    EXPECT_EQ(readFile(path + ".bad"), damaged);
    // The entry under the broken heading was understood: its value is replaced, and the heading is
    // written out whole.
    EXPECT_EQ(readFile(path), "[setting]\nChapter_no=4\n");
}
