// The reader's record beside the store: when it is written, and what becomes
// of a file that is damaged, is no file, or has a link planted at its name.

#include "state/game_state.h"
#include "state/reading_file.h"
#include "state/reading_record.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/reading_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumieno;
using namespace lumieno::testing;

class ReadingRecordTest : public ::testing::Test
{
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("lumieno/lumieno.reading")); }
    // What a new run of the program finds: what reached the disk.
    ReadingFile onDisk() const
    {
        const Result<ReadingFile> read = decodeReadingFile(readAll(path()));
        EXPECT_TRUE(read) << read.error().toStdString();
        return read ? read.value() : ReadingFile{};
    }
    ReadingRecord record() const
    {
        ReadingRecord made(path());
        made.setProblemHandler([this](const QString& message) { told << message; });
        return made;
    }

    QTemporaryDir m_folder;
    mutable QStringList told;
};

// Each page that waits is written at once, whole, in its own folder made
// for it; a page read again at the same place writes nothing.
TEST_F(ReadingRecordTest, EachWaitingPageIsWrittenAtOnceAndNothingElse)
{
    ReadingRecord kept = record();
    EXPECT_FALSE(kept.place());
    kept.pageRead(1, 3, digestAt(3));
    EXPECT_EQ(kept.writeCount(), 0) << "a passing page is written with the next place";
    kept.pageWaits(placeAt(1, 5));
    EXPECT_EQ(kept.writeCount(), 1);
    EXPECT_EQ(onDisk().place, placeAt(1, 5));
    EXPECT_TRUE(onDisk().pages.contains(1, 3));
    EXPECT_TRUE(onDisk().pages.contains(1, 5));
    kept.pageWaits(placeAt(1, 5));
    EXPECT_EQ(kept.writeCount(), 1);
    kept.pageWaits(placeAt(1, 9), false);
    EXPECT_EQ(onDisk().place, placeAt(1, 9));
    EXPECT_FALSE(onDisk().pages.contains(1, 9)) << "a page skipped past is no page read";

    kept.dropPlace();
    EXPECT_FALSE(onDisk().place);
    EXPECT_TRUE(onDisk().pages.contains(1, 5));
    const int writes = kept.writeCount();
    kept.dropPlace();
    EXPECT_EQ(kept.writeCount(), writes);
    EXPECT_TRUE(told.isEmpty());
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// What a write killed halfway left beside the record goes when the record is
// read; nothing else beside it does.
TEST_F(ReadingRecordTest, APartLeftByACutWriteGoesAndNothingElse)
{
    const QString folder = QFileInfo(path()).path();
    QDir().mkpath(folder);
    const QStringList left{QStringLiteral(".lumieno.reading.0123456789abcdef.part")};
    const QStringList kept{QStringLiteral(".lumieno.reading.notes.part"),
                           QStringLiteral(".lumieno.ini.0123456789abcdef.part"),
                           QStringLiteral("lumieno.ini")};
    for (const QString& name : left + kept)
        writeAll(folder + QLatin1Char('/') + name, QByteArray("x"));
    ReadingRecord reader = record();
    EXPECT_FALSE(reader.place());
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept;
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

// A folder that cannot be made (a file in its way): the reader is told once,
// naming the file, and reads on with the record in memory.
TEST_F(ReadingRecordTest, AFolderThatCannotBeMadeIsToldOnce)
{
    writeAll(QFileInfo(path()).path(), QByteArray("in the way"));
    ReadingRecord reader = record();
    reader.pageWaits(placeAt(2, 3));
    reader.pageWaits(placeAt(2, 7));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(path()));
    EXPECT_EQ(reader.place(), placeAt(2, 7));
    EXPECT_TRUE(reader.isRead(2, 3));
}

// A write the system refuses (a file past the process's size limit, as a
// full disk refuses one) is told with the system's own reason; the file keeps
// the last write that was whole.
TEST_F(ReadingRecordTest, AFailedWriteIsToldWithTheSystemsReason)
{
    ReadingRecord reader = record();
    reader.pageWaits(placeAt(2, 3));
    {
        const lumieno::testing::FileSizeLimit none(0);
        reader.pageWaits(placeAt(2, 7));
    }
    EXPECT_EQ(told, QStringList{QStringLiteral("続きと既読の記録を保存できません（%1）: %2")
                                    .arg(QString::fromLocal8Bit(std::strerror(EFBIG)), path())});
    EXPECT_EQ(onDisk().place, placeAt(2, 3));
}

// A place the file could not hold (a state the program never makes) is not
// kept, and the pages read stay readable.
TEST_F(ReadingRecordTest, APlaceTheFileCannotHoldIsNotKept)
{
    ReadingRecord reader = record();
    reader.pageWaits(placeAt(1, 5));
    ReadingPlace odd = placeAt(1, 6);
    odd.timer = 0;
    reader.pageWaits(odd);
    EXPECT_FALSE(onDisk().place);
    EXPECT_TRUE(onDisk().pages.contains(1, 6));
}

TEST_F(ReadingRecordTest, ADamagedFileIsSetAsideToldOnceAndTheRecordStartsAfresh)
{
    QDir().mkpath(QFileInfo(path()).path());
    QByteArray bad = encodeReadingFile({placeAt(2, 4), {}});
    bad[10] = char(bad[10] ^ 1);
    writeAll(path(), bad);
    ReadingRecord kept = record();
    EXPECT_FALSE(kept.place());
    EXPECT_FALSE(kept.isRead(2, 4));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(path()));
    EXPECT_TRUE(told[0].contains(path() + QStringLiteral(".bad")));
    EXPECT_EQ(readAll(path() + QStringLiteral(".bad")), bad);
    kept.pageWaits(placeAt(2, 8));
    EXPECT_EQ(onDisk().place, placeAt(2, 8));
    EXPECT_EQ(told.size(), 1);
}

TEST_F(ReadingRecordTest, AFileTooLargeIsSetAsideUnread)
{
    QDir().mkpath(QFileInfo(path()).path());
    writeAll(path(), QByteArray(kMaxReadingFileBytes + 1, 'x'));
    ReadingRecord kept = record();
    EXPECT_FALSE(kept.place());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(QFileInfo(path() + QStringLiteral(".bad")).size(), kMaxReadingFileBytes + 1);
}

namespace {
struct NotAFileCase
{
    const char* name;
    std::function<void(const QString& path)> make;
};
class NotAFileRecord : public ReadingRecordTest, public ::testing::WithParamInterface<NotAFileCase>
{
};
} // namespace

// A named pipe or a folder at the name is never opened for long, never
// written over, and told once; the reader plays on.
TEST_P(NotAFileRecord, IsLeftAloneAndTold)
{
    QDir().mkpath(QFileInfo(path()).path());
    GetParam().make(path());
    ReadingRecord kept = record();
    EXPECT_FALSE(kept.place());
    kept.pageWaits(placeAt(0, 2));
    kept.pageWaits(placeAt(0, 4));
    EXPECT_EQ(told.size(), 1);
    struct stat info = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
    EXPECT_TRUE(kept.isRead(0, 4)) << "kept in memory";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileRecord,
    ::testing::Values(NotAFileCase{"NamedPipe",
                                   [](const QString& path) {
                                       ASSERT_EQ(
                                           ::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                                   }},
                      NotAFileCase{"Folder", [](const QString& path) { QDir().mkpath(path); }}),
    CaseName());

// A symbolic link planted at the name is replaced by the file, never
// written through; what it pointed at stays as it was.
TEST_F(ReadingRecordTest, ALinkPlantedAtTheNameIsReplacedNeverWrittenThrough)
{
    QDir().mkpath(QFileInfo(path()).path());
    const QString target = m_folder.filePath(QStringLiteral("elsewhere"));
    writeAll(target, QByteArray("someone's own file"));
    ASSERT_TRUE(QFile::link(target, path()));
    ReadingRecord kept = record();
    kept.pageWaits(placeAt(3, 12));
    EXPECT_EQ(readAll(target), QByteArray("someone's own file"));
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(onDisk().place, placeAt(3, 12));
}
