// The reader's record beside the store: the pages read, the place kept, the
// bytes of its file, and what becomes of a file that is damaged, is no file,
// or has a link planted at its name.

#include "platform/files/atomic_file.h"
#include "platform/store/settings_store.h"
#include "state/game_state.h"
#include "state/reading_file.h"
#include "state/reading_record.h"
#include "state/reading_settings.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumieno;

namespace {

ReadingPlace placeAt(qint16 chapter, int line, const QString& name = QStringLiteral("ユウ"))
{
    return {chapter, line, QByteArray(ReadingPlace::kDigestBytes, char(line)), name, 1, 0, 3, 1, 0};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digest of a chapter's lines up to the line, as a reading gives it.
QByteArray digestAt(int line)
{
    return QCryptographicHash::hash(QByteArray::number(line), QCryptographicHash::Blake2b_256);
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// --- the pages read -------------------------------------------------------------

TEST(ReadPagesTest, KeepsEachChaptersLinesApartAndIgnoresWhatItCannotHold)
{
    ReadPages pages;
    EXPECT_TRUE(pages.mark(0, 1, digestAt(1)));
    EXPECT_FALSE(pages.mark(0, 1, digestAt(1))) << "read already";
    EXPECT_TRUE(pages.mark(0, 64, digestAt(64)));
    EXPECT_TRUE(pages.mark(0, 65, digestAt(65)));
    EXPECT_TRUE(pages.mark(5, ReadPages::kMaxLine, digestAt(ReadPages::kMaxLine)));
    for (const auto& [chapter, line] :
         {std::pair<qint16, int>{0, 0}, {0, -3}, {-1, 5}, {6, 5}, {2, ReadPages::kMaxLine + 1}})
        EXPECT_FALSE(pages.mark(chapter, line, digestAt(line))) << chapter << ":" << line;
    EXPECT_TRUE(pages.contains(0, 1));
    EXPECT_TRUE(pages.contains(0, 64));
    EXPECT_TRUE(pages.contains(0, 65));
    EXPECT_FALSE(pages.contains(0, 2));
    EXPECT_FALSE(pages.contains(1, 1)) << "another chapter";
    EXPECT_FALSE(pages.contains(0, 66));
    EXPECT_TRUE(pages.contains(5, ReadPages::kMaxLine));
    EXPECT_FALSE(pages.contains(2, ReadPages::kMaxLine + 1));
}

// A chapter of 100,000 lines, every one of them a page read, costs at most
// 16 KB, and its file no more.
TEST(ReadPagesTest, AHundredThousandLineChapterCostsAtMost16KB)
{
    ReadPages pages;
    for (int line = 1; line <= 100'000; ++line)
        pages.mark(3, line, digestAt(line));
    EXPECT_LE(pages.memoryBytes(), 16 * 1024);
    EXPECT_LE(encodeReadingFile({std::nullopt, pages}).size(), 16 * 1024);
}

namespace {

ReadPages::Mark markAt(int line)
{
    ReadPages::Mark mark{line, {}};
    std::copy_n(digestAt(line).constData(), ReadPages::kMarkBytes, mark.digest.begin());
    return mark;
}

} // namespace

// Each stretch of lines keeps one mark, at its last page read; a page before
// the last mark is vouched for by it already.
TEST(ReadPagesTest, MarksTheLastPageReadOfEachStretch)
{
    ReadPages pages;
    for (const int line : {1, 3, 5, 600, 700, 2, 1100})
        pages.mark(1, line, digestAt(line));
    EXPECT_EQ(pages.marks(1), (ReadPages::Marks{markAt(5), markAt(700), markAt(1100)}));
    EXPECT_TRUE(pages.contains(1, 2));
    EXPECT_FALSE(pages.mark(1, 7, QByteArray(4, 'x'))) << "a digest too short ties nothing";
    EXPECT_FALSE(pages.contains(1, 7));
    EXPECT_TRUE(pages.marks(0).empty());
}

// What a changed file still vouches for stays: the pages up to the last mark
// that matches; the rest of the chapter, and nothing of another, goes.
TEST(ReadPagesTest, KeepsThePagesUpToTheLastMarkThatStillMatches)
{
    ReadPages pages;
    for (const int line : {1, 5, 64, 65, 600, 700, 1100})
        pages.mark(1, line, digestAt(line));
    pages.mark(2, 9, digestAt(9));
    const ReadPages before = pages;
    EXPECT_FALSE(pages.keepMarked(1, 3)) << "all three match";
    EXPECT_EQ(pages, before);

    EXPECT_TRUE(pages.keepMarked(1, 1));
    for (const int line : {1, 5, 64, 65})
        EXPECT_TRUE(pages.contains(1, line)) << line;
    for (const int line : {600, 700, 1100})
        EXPECT_FALSE(pages.contains(1, line)) << line;
    EXPECT_EQ(pages.marks(1), ReadPages::Marks{markAt(65)});
    EXPECT_EQ(pages.words(1).size(), 2u) << "no words past the last page kept";

    EXPECT_TRUE(pages.keepMarked(1, 0));
    EXPECT_TRUE(pages.words(1).empty());
    EXPECT_TRUE(pages.marks(1).empty());
    EXPECT_TRUE(pages.contains(2, 9));
}

namespace {

struct ChapterCase
{
    const char* name;
    std::vector<int> pages; // the lines of the pages read
    std::vector<int> marks; // the lines of the marks
    bool holds;
};

class SetChapter : public ::testing::TestWithParam<ChapterCase>
{
};

} // namespace

// A chapter read back from a file is taken only when it holds together.
TEST_P(SetChapter, TakesOnlyAChapterThatHoldsTogether)
{
    ReadPages source;
    for (const int line : GetParam().pages)
        source.mark(0, line, digestAt(line));
    ReadPages::Marks marks;
    for (const int line : GetParam().marks)
        marks.push_back(markAt(line));
    ReadPages pages;
    EXPECT_EQ(pages.setChapter(4, source.words(0), marks), GetParam().holds);
    EXPECT_EQ(pages.contains(4, GetParam().pages.empty() ? 1 : GetParam().pages.back()),
              GetParam().holds && !GetParam().pages.empty());
    EXPECT_FALSE(pages.setChapter(6, source.words(0), marks)) << "no such chapter";
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, SetChapter,
    ::testing::Values(ChapterCase{"MarkedToItsLastPage", {3, 9, 600}, {9, 600}, true},
                      ChapterCase{"MarkedPastItsLastPage", {3, 9}, {40}, true},
                      ChapterCase{"Empty", {}, {}, true},
                      ChapterCase{"PagesPastTheLastMark", {3, 9, 600}, {9}, false},
                      ChapterCase{"PagesWithoutMarks", {3}, {}, false},
                      ChapterCase{"MarksWithoutPages", {}, {3}, false},
                      ChapterCase{"TwoMarksInOneStretch", {3, 9}, {3, 9}, false},
                      ChapterCase{"MarksOutOfOrder", {3, 600}, {600, 3}, false},
                      ChapterCase{"AMarkOnLineZero", {3}, {0, 600}, false},
                      ChapterCase{"AMarkPastTheLastLine", {3}, {ReadPages::kMaxLine + 1}, false}),
    CaseName());

// --- the file's bytes -----------------------------------------------------------

TEST(ReadingFileTest, WhatIsWrittenReadsBackTheSame)
{
    ReadingFile file;
    file.place = placeAt(2, 23, QStringLiteral("𠮷野＠ ユウ"));
    file.place->replay = 1;
    file.place->sound = -7;
    for (const int line : {1, 2, 3, 200, 4096})
        file.pages.mark(2, line, digestAt(line));
    file.pages.mark(0, 9, digestAt(9));
    file.pages.mark(5, ReadPages::kMaxLine, digestAt(ReadPages::kMaxLine));
    const Result<ReadingFile> read = decodeReadingFile(encodeReadingFile(file));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read.value(), file);

    const Result<ReadingFile> empty = decodeReadingFile(encodeReadingFile({}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), ReadingFile{});
}

namespace {

// The bytes of a record of the first version: the place, and pages read
// without marks.
QByteArray firstVersionFile(const std::optional<ReadingPlace>& place,
                            const std::map<qint16, ReadPages::Words>& chapters)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("LMRD", 4);
    out << quint16(1) << quint8(place ? 1 : 0);
    if (place) {
        out << place->chapter << qint32(place->line);
        out.writeRawData(place->digest.constData(), ReadingPlace::kDigestBytes);
        out << place->speed << place->type << place->timer << place->sound << place->replay;
        out << quint8(place->name.size());
        for (const QChar unit : place->name)
            out << quint16(unit.unicode());
    }
    out << quint8(chapters.size());
    for (const auto& [chapter, words] : chapters) {
        out << quint8(chapter) << quint32(words.size());
        for (const quint64 word : words)
            out << word;
    }
    return body + QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).first(8);
}

ReadPages::Words wordsOf(std::initializer_list<int> lines)
{
    ReadPages pages;
    for (const int line : lines)
        pages.mark(0, line, digestAt(line));
    return pages.words(0);
}

} // namespace

// A record of the first version keeps its place, and the pages of the place's
// chapter up to it, tied to the place's digest; the pages after the place
// and those of other chapters were tied to nothing and are let go. Written
// again, it is a record of this version that reads back the same.
TEST(ReadingFileTest, AFileOfTheFirstVersionKeepsWhatItsPlaceVouchesFor)
{
    ReadingPlace place = placeAt(1, 40);
    place.digest = digestAt(40);
    const Result<ReadingFile> read = decodeReadingFile(
        firstVersionFile(place, {{1, wordsOf({3, 40, 41, 90})}, {2, wordsOf({5})}}));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read->place, place);
    for (const auto& [line, kept] : {std::pair{3, true}, {40, true}, {41, false}, {90, false}})
        EXPECT_EQ(read->pages.contains(1, line), kept) << line;
    EXPECT_EQ(read->pages.marks(1), ReadPages::Marks{markAt(40)});
    EXPECT_FALSE(read->pages.contains(2, 5));
    EXPECT_TRUE(read->pages.marks(2).empty());

    const Result<ReadingFile> again = decodeReadingFile(encodeReadingFile(read.value()));
    ASSERT_TRUE(again) << again.error().toStdString();
    EXPECT_EQ(again.value(), read.value());

    const Result<ReadingFile> placeless =
        decodeReadingFile(firstVersionFile(std::nullopt, {{1, wordsOf({3, 40})}}));
    ASSERT_TRUE(placeless) << placeless.error().toStdString();
    EXPECT_EQ(placeless.value(), ReadingFile{}) << "nothing vouches for its pages";
}

namespace {

// The bytes of a file with the body changed by `change` and signed again,
// so that only what the change means can be wrong with it.
QByteArray resigned(QByteArray bytes, const std::function<void(QByteArray&)>& change)
{
    bytes.chop(8);
    change(bytes);
    return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).first(8);
}

// Where the count of a file's words stands when it holds one chapter of
// one word and one mark, the last thing before its check.
qsizetype wordCountAt(const QByteArray& body)
{
    return body.size() - (4 + ReadPages::kMarkBytes) - 2 - 8 - 4;
}

struct DamageCase
{
    const char* name;
    std::function<QByteArray(const QByteArray& good)> damage;
    const char16_t* says; // what the failure says is wrong
};

class DamagedReadingFile : public ::testing::TestWithParam<DamageCase>
{
};

} // namespace

TEST_P(DamagedReadingFile, IsRefusedAndSaysWhy)
{
    ReadingFile file;
    file.place = placeAt(1, 40);
    file.pages.mark(1, 40, digestAt(40));
    const QByteArray good = encodeReadingFile(file);
    const Result<ReadingFile> read = decodeReadingFile(GetParam().damage(good));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.reason(), Failure::Reason::Damaged);
    EXPECT_TRUE(read.error().contains(QString::fromUtf16(GetParam().says)))
        << read.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedReadingFile,
    ::testing::Values(
        DamageCase{"Empty", [](const QByteArray&) { return QByteArray(); }, u"記録ではありません"},
        DamageCase{"AnotherFile", [](const QByteArray&) { return QByteArray("[setting]\r\n"); },
                   u"記録ではありません"},
        DamageCase{"OneByteFlipped",
                   [](const QByteArray& good) {
                       QByteArray bad = good;
                       bad[20] = char(bad[20] ^ 0x10);
                       return bad;
                   },
                   u"壊れています"},
        DamageCase{"CutShort", [](const QByteArray& good) { return good.first(good.size() - 3); },
                   u"壊れています"},
        DamageCase{"CutShortAndSigned",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body.chop(5); });
                   },
                   u"既読の記録"},
        DamageCase{"ANewerVersion",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body[4] = 3; });
                   },
                   u"版 3"},
        DamageCase{"ASpeedNoDialogSets",
                   [](const QByteArray& good) {
                       // The speed follows the chapter, the line and the digest.
                       return resigned(good, [](QByteArray& body) { body[7 + 2 + 4 + 32] = 9; });
                   },
                   u"続きの場所の値"},
        DamageCase{"AChapterPastTheEpilogue",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body[7] = 6; });
                   },
                   u"続きの場所の値"},
        DamageCase{"MoreWordsThanTheFileHolds",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) {
                           // The count of the one chapter's words, after its
                           // number, before its one word and its one mark.
                           body[wordCountAt(body) + 3] = 0x7f;
                       });
                   },
                   u"既読の記録"},
        DamageCase{"MoreMarksThanTheFileHolds",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) {
                           body[wordCountAt(body) + 4 + 8 + 1] = 0x7f;
                       });
                   },
                   u"既読の記録"},
        DamageCase{"PagesPastTheirLastMark",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) {
                           // The mark's line, 40, made 39.
                           body[wordCountAt(body) + 4 + 8 + 2] = 39;
                       });
                   },
                   u"既読の記録"},
        DamageCase{"BytesAfterTheEnd",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body.append('\0'); });
                   },
                   u"余分な"}),
    CaseName());

// --- the record on disk ---------------------------------------------------------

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

TEST(AtomicFileTest, AWriteThatCannotBeMadeSaysWhereAndLeavesNothingBehind)
{
    QTemporaryDir folder;
    const QString blocked = folder.filePath(QStringLiteral("a-file"));
    writeAll(blocked, QByteArray("x"));
    // A folder cannot be made where a file stands.
    const Status written =
        writeFileAtomically(blocked + QStringLiteral("/under/it"), "bytes", QStringLiteral("記録"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.reason(), Failure::Reason::NotWritten);
    EXPECT_TRUE(written.error().contains(blocked + QStringLiteral("/under/it")));
    // A folder in the file's place cannot be replaced; no part file stays.
    const QString folderAtName = folder.filePath(QStringLiteral("taken"));
    QDir().mkpath(folderAtName);
    EXPECT_FALSE(writeFileAtomically(folderAtName, "bytes", QStringLiteral("記録")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// --- the setting ----------------------------------------------------------------

namespace {
class MemoryStore : public SettingsStore
{
public:
    QString readSetting(const QString&, const QString& section, const QString& key,
                        const QString& defaultValue) override
    {
        return section == m_section && key == m_key ? m_value : defaultValue;
    }
    void writeSetting(const QString&, const QString& section, const QString& key,
                      const QString& value) override
    {
        m_section = section;
        m_key = key;
        m_value = value;
    }

private:
    QString m_section, m_key, m_value;
};
} // namespace

TEST(SkipUnreadSettingTest, IsOnOnlyForOneInItsOwnSection)
{
    for (const auto& [text, on] : {std::pair<const char*, bool>{"1", true},
                                   {" 1 ", true},
                                   {"0", false},
                                   {"", false},
                                   {"2", false},
                                   {"yes", false}}) {
        MemoryStore store;
        store.writeSetting(kApplication, kReadingSection, kKeySkipUnread, QString::fromUtf8(text));
        EXPECT_EQ(readSkipUnread(store), on) << "\"" << text << "\"";
    }
    MemoryStore elsewhere;
    elsewhere.writeSetting(kApplication, kSection, kKeySkipUnread, QStringLiteral("1"));
    EXPECT_FALSE(readSkipUnread(elsewhere)) << "only its own section counts";
    MemoryStore none;
    EXPECT_FALSE(readSkipUnread(none));
}
