/*
 * Checks on real temporary folders how findGameFile resolves a folder and a written name to what
 * is on the disk, despite differences of case, trailing dots and spaces, separators and name
 * encoding. GameFolder fills each file with its own relative name, so reading the found path back
 * proves which of several similar files was picked. Two tables cover names in Unicode and names as
 * raw bytes. The cache and bound tests compare gameFolderListings before and after a run of
 * lookups, and age the folders first, because a folder changed just now is read again. The rest
 * covers caseTwins and the splitting of names.
 */
#include "platform/files/game_files.h"
#include "platform/files/native_path.h"
#include "platform/files/regular_file.h"
#include "support/case_name.h"
#include "support/folder_times.h"
#include "support/raw_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// A game folder holding the given files (a name ending in "/" is a folder).
class GameFolder
{
public:
    // Entries are made in the order given, parents first. Failures are reported with EXPECT
    // because GoogleTest's fatal assertions return from the function and cannot be used in a
    // constructor.
    explicit GameFolder(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            const QString path = m_dir.filePath(entry);
            // The slash is the only mark of a folder, and the way to get an empty one: "IMG/" or
            // "snd/" makes no file.
            if (entry.endsWith(u'/')) {
                QDir().mkpath(path);
                continue;
            }
            // Succeeds for a folder that is already there, so several entries may share one.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << entry.toStdString();
            // The content is the entry's own name, which the Finding test compares with the
            // expected path. The file is closed, and so flushed, when it goes out of scope at the
            // end of the round.
            file.write(entry.toUtf8());
        }
    }

    QString path() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Call this after the last entry is made: creating, renaming or removing an entry gives the
    // folder a new modification time and undoes the ageing. An empty string stands for the game
    // folder itself.
    void age(const QStringList& folders) const
    {
        for (const QString& folder : folders)
            lumieno::testing::backdateFolder(folder.isEmpty() ? path() : path(folder));
    }

    // The assertion returns only from this function; the calling test goes on after a failed
    // rename, and its next check fails too.
    void rename(const QString& from, const QString& to) const
    {
        ASSERT_TRUE(QFile::rename(path(from), path(to))) << from.toStdString();
    }

private:
    // Removes the folder with all it holds when destroyed, so paths taken from a GameFolder lead
    // nowhere once it is gone.
    QTemporaryDir m_dir;
};

// One lookup: the entries on the disk, the two parts handed to findGameFile and what must come
// back. The members are in the order the table fills them in.
struct FindCase
{
    const char* name;
    QStringList entries;
    QString folder; // the first part
    // The second part. It may hold separators of either kind, and so folders of its own, or be
    // empty to look up the folder itself.
    QString written;
    QString found; // below the game folder; the name as written when missing
    // Exact allows for backslashes and for empty or "." elements left out; Loose means that some
    // element was met only by case or after trimming; Outside means the name was refused.
    NameMatch match;
};

class Finding : public ::testing::TestWithParam<FindCase>
{
};

// Two files that differ in case alone, which takes a case-sensitive file system: elsewhere the
// second would overwrite the first and the twin rows would fail.
const QStringList kTwins{QStringLiteral("snd/door.wav"), QStringLiteral("snd/DOOR.WAV")};

} // namespace

TEST_P(Finding, FindsTheNameAsWindowsDoes)
{
    const FindCase& c = GetParam();
    const GameFolder game(c.entries);
    const GameFile file = findGameFile(game.path(), {c.folder, c.written});
    EXPECT_EQ(file.relative, c.found);
    EXPECT_EQ(int(file.match), int(c.match));
    // A refused name gives no path, so there is nothing a caller could open by mistake. Its
    // relative name still holds the two parts joined as they were written, backslashes included,
    // as in "snd/..\dat\p00".
    if (c.match == NameMatch::Outside) {
        EXPECT_TRUE(file.path.isEmpty());
        return;
    }
    // Holds for a missing file too: its path is where it would be, with the separators put right.
    // "se\door.wav" that is not there still gives "snd/se/door.wav".
    EXPECT_EQ(file.path, game.path() + u'/' + c.found);
    // What is found is there to be opened, and holds what it should.
    if (file.found() && QFileInfo(file.path).isFile()) {
        // With twins on the disk the path alone could be right by its text; the content shows
        // which file really opens. A found folder, as in the "IMG" row, has none to compare.
        QFile opened(file.path);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(opened.readAll()), c.found);
    }
}

// The twin rows fix the order of choice. "door.wav" takes the file of that very name; "door.wav "
// does so after trimming, but counts as Loose. "Door.wav" is like neither, so the first in code
// order wins: "DOOR.WAV", since "D" is 0x44 and "d" is 0x64. Case is compared letter by letter, so
// "ß" does not match "SS", and hiragana does not match katakana.
INSTANTIATE_TEST_SUITE_P(
    Table, Finding,
    ::testing::Values(
        FindCase{
            "AsWritten", {"snd/door.wav"}, "snd", "door.wav", "snd/door.wav", NameMatch::Exact},
        FindCase{"FileInUpperCase",
                 {"snd/DOOR.WAV"},
                 "snd",
                 "door.wav",
                 "snd/DOOR.WAV",
                 NameMatch::Loose},
        FindCase{"FolderInUpperCase",
                 {"SND/door.wav"},
                 "snd",
                 "door.wav",
                 "SND/door.wav",
                 NameMatch::Loose},
        FindCase{
            "BothInMixedCase", {"Img/Back01"}, "img", "back01", "Img/Back01", NameMatch::Loose},
        FindCase{"ScenarioInUpperCase", {"DAT/P00"}, "dat", "p00", "DAT/P00", NameMatch::Loose},
        FindCase{"NameInUpperCase",
                 {"snd/door.wav"},
                 "snd",
                 "DOOR.WAV",
                 "snd/door.wav",
                 NameMatch::Loose},
        FindCase{"TrailingSpace",
                 {"snd/door.wav"},
                 "snd",
                 "door.wav ",
                 "snd/door.wav",
                 NameMatch::Loose},
        FindCase{"TrailingDotsAndSpaces",
                 {"snd/Door.wav"},
                 "snd",
                 "door.wav. . ",
                 "snd/Door.wav",
                 NameMatch::Loose},
        FindCase{"FolderWithBackslash",
                 {"snd/se/door.wav"},
                 "snd",
                 "se\\door.wav",
                 "snd/se/door.wav",
                 NameMatch::Exact},
        FindCase{"EmptyAndDotElementsLeftOut",
                 {"snd/se/door.wav"},
                 "snd",
                 ".\\se\\\\door.wav",
                 "snd/se/door.wav",
                 NameMatch::Exact},
        FindCase{"FolderInsideSndByCaseAndTrailingSpace",
                 {"Snd/SE/Door.wav"},
                 "snd",
                 "se \\door.wav",
                 "Snd/SE/Door.wav",
                 NameMatch::Loose},
        FindCase{"FullWidthLetters",
                 {"snd/ＤＯＯＲ.WAV"},
                 "snd",
                 "ｄｏｏｒ.wav",
                 "snd/ＤＯＯＲ.WAV",
                 NameMatch::Loose},
        FindCase{"CyrillicLetters",
                 {"snd/ЗВУК.WAV"},
                 "snd",
                 "звук.wav",
                 "snd/ЗВУК.WAV",
                 NameMatch::Loose},
        FindCase{"KanaHaveNoCase",
                 {"snd/ドア.wav"},
                 "snd",
                 "どあ.wav",
                 "snd/どあ.wav",
                 NameMatch::Missing},
        FindCase{"SharpSIsNotDoubleS",
                 {"snd/straße.wav"},
                 "snd",
                 "STRASSE.WAV",
                 "snd/STRASSE.WAV",
                 NameMatch::Missing},
        FindCase{"ExactNameWinsOverItsTwin", kTwins, "snd", "door.wav", "snd/door.wav",
                 NameMatch::Exact},
        FindCase{"ExactNameWinsTheOtherWayToo", kTwins, "snd", "DOOR.WAV", "snd/DOOR.WAV",
                 NameMatch::Exact},
        FindCase{"TrimmedNameWinsOverItsTwin", kTwins, "snd", "door.wav ", "snd/door.wav",
                 NameMatch::Loose},
        FindCase{"TwinsByCaseAloneFirstInCodeOrder", kTwins, "snd", "Door.wav", "snd/DOOR.WAV",
                 NameMatch::Loose},
        FindCase{"TrailingSpaceOnDiskAsWritten",
                 {"snd/door.wav "},
                 "snd",
                 "door.wav ",
                 "snd/door.wav ",
                 NameMatch::Exact},
        // Windows drops the spaces of the name it looks up, never those of a
        // file's own name.
        FindCase{"TrailingSpaceOnDiskOnly",
                 {"snd/door.wav "},
                 "snd",
                 "door.wav",
                 "snd/door.wav",
                 NameMatch::Missing},
        FindCase{
            "Missing", {"snd/other.wav"}, "snd", "door.wav", "snd/door.wav", NameMatch::Missing},
        FindCase{
            "MissingFolder", {"img/back01"}, "snd", "door.wav", "snd/door.wav", NameMatch::Missing},
        FindCase{"FileWhereAFolderIsNamed",
                 {"snd/se"},
                 "snd",
                 "se\\door.wav",
                 "snd/se/door.wav",
                 NameMatch::Missing},
        FindCase{"FolderIsFoundToo", {"IMG/"}, "img", "", "IMG", NameMatch::Loose},
        FindCase{"ParentFolder",
                 {"dat/p00"},
                 "snd",
                 "..\\dat\\p00",
                 "snd/..\\dat\\p00",
                 NameMatch::Outside},
        FindCase{"ParentFolderInside",
                 {"dat/p00"},
                 "snd",
                 "se/../../dat/p00",
                 "snd/se/../../dat/p00",
                 NameMatch::Outside},
        FindCase{"ParentFolderWithTrailingSpace",
                 {"dat/p00"},
                 "snd",
                 ".. /dat/p00",
                 "snd/.. /dat/p00",
                 NameMatch::Outside},
        FindCase{"AbsolutePath", {}, "snd", "/etc/passwd", "snd//etc/passwd", NameMatch::Outside},
        FindCase{"AbsoluteWithBackslash",
                 {},
                 "snd",
                 "\\etc\\passwd",
                 "snd/\\etc\\passwd",
                 NameMatch::Outside},
        FindCase{"DriveLetter",
                 {"snd/door.wav"},
                 "snd",
                 "C:door.wav",
                 "snd/C:door.wav",
                 NameMatch::Outside}),
    CaseName());

// An empty list and no list differ: "." names the folder itself, while ".." is refused. One bad
// element refuses the whole name, even where the path would end up inside again, as
// "se\..\door.wav" would. Elements come back untrimmed, so "door.." keeps its dots, but "...",
// dots alone, is refused.
TEST(GameNameElements, SplitAtEitherSeparatorAndRefuseWhatLeaves)
{
    using Elements = std::optional<QStringList>;
    const struct
    {
        const char* name;
        Elements elements;
    } cases[] = {
        {"door.wav", QStringList{"door.wav"}},
        {"se\\door.wav", QStringList{"se", "door.wav"}},
        {"./se//door.wav/", QStringList{"se", "door.wav"}},
        {"..door.wav", QStringList{"..door.wav"}},
        {"door..", QStringList{"door.."}},
        {".", QStringList{}},
        {"", QStringList{}},
        {"..", std::nullopt},
        {"...", std::nullopt},
        {"se\\..\\door.wav", std::nullopt},
        {"/door.wav", std::nullopt},
        {"a:b", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gameNameElements(QString::fromUtf8(c.name)), c.elements) << c.name;
    // Built apart from the table, whose C strings would end at the zero: "a" alone would be
    // tested, and accepted.
    EXPECT_EQ(gameNameElements(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), std::nullopt);
}

// A burst of lookups reads a folder that stays as it was once; a rename, of
// case alone, is seen at the very next lookup.
TEST(GameFileCache, ReadsAFolderOnceAndSeesACaseOnlyRename)
{
    const GameFolder game({QStringLiteral("snd/DOOR.WAV"), QStringLiteral("snd/chime.wav")});
    // Without this both folders would count as changed just now, and the lookups below would read
    // them again each time.
    game.age({QString(), QStringLiteral("snd")});
    // The counter runs on from whatever was looked up before, so only the difference means
    // anything.
    const int before = gameFolderListings();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(
            findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("door.wav")}).relative,
            QStringLiteral("snd/DOOR.WAV"));
    // snd/ alone: snd itself is there as written.
    EXPECT_EQ(gameFolderListings() - before, 1);

    // Renaming an entry changes the modification time of the folder that holds it, though not the
    // number of entries.
    game.rename(QStringLiteral("snd/DOOR.WAV"), QStringLiteral("snd/Door.wav"));
    EXPECT_EQ(
        findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("door.wav")}).relative,
        QStringLiteral("snd/Door.wav"));
    // This rename follows at once on a lookup that has just read the folder, so the two may fall
    // within one tick of the clock.
    game.rename(QStringLiteral("snd/Door.wav"), QStringLiteral("snd/DOOR.wav"));
    EXPECT_EQ(
        findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("door.wav")}).relative,
        QStringLiteral("snd/DOOR.wav"));
    // A removal must be noticed as well: an entry remembered from the last look would give a path
    // that no longer opens.
    ASSERT_TRUE(QFile::remove(game.path(QStringLiteral("snd/DOOR.wav"))));
    EXPECT_EQ(
        int(findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("door.wav")}).match),
        int(NameMatch::Missing));
}

// A folder changed a moment ago may change again within the same tick of the
// file system's clock: what it holds is never taken from an earlier look then.
TEST(GameFileCache, AFolderChangedJustNowIsReadAgain)
{
    // The folders are deliberately left unaged here, so their times stay as recent as the test
    // itself.
    const GameFolder game({QStringLiteral("img/BACK01")});
    // Each name differs from the one before it in case alone, and the last leads back to the name
    // the file began with.
    const QStringList names{QStringLiteral("Back01"), QStringLiteral("bACK01"),
                            QStringLiteral("BaCk01"), QStringLiteral("BACK01")};
    QString current = QStringLiteral("BACK01");
    for (const QString& name : names) {
        EXPECT_EQ(
            findGameFile(game.path(), {QStringLiteral("img"), QStringLiteral("back01")}).relative,
            QStringLiteral("img/") + current);
        game.rename(QStringLiteral("img/") + current, QStringLiteral("img/") + name);
        current = name;
    }
    // The loop looks before it renames, so the last rename still has to be checked here.
    EXPECT_EQ(findGameFile(game.path(), {QStringLiteral("img"), QStringLiteral("back01")}).relative,
              QStringLiteral("img/") + current);
}

// Each element of the path is compared with its neighbours in turn, so a folder's twin is reported
// before those of the file. Twins of one name come in code order: "DOOR.WAV" before "Door.wav".
// Neighbours that differ in more than case, as "chime.wav", are passed over.
TEST(CaseTwins, NamesEveryEntryThatDiffersOnlyInCase)
{
    const GameFolder game({QStringLiteral("snd/door.wav"), QStringLiteral("snd/DOOR.WAV"),
                           QStringLiteral("snd/Door.wav"), QStringLiteral("SND/other.wav"),
                           QStringLiteral("snd/chime.wav")});
    QStringList twins;
    for (const CaseTwin& twin : caseTwins(game.path(), QStringLiteral("snd/door.wav")))
        twins << twin.found + QStringLiteral(" ~ ") + twin.twin;
    EXPECT_EQ(twins, (QStringList{"snd ~ SND", "snd/door.wav ~ snd/DOOR.WAV",
                                  "snd/door.wav ~ snd/Door.wav"}));
    // The file has no twin of its own; the one entry is "snd ~ SND", from the folder above it.
    EXPECT_TRUE(caseTwins(game.path(), QStringLiteral("snd/chime.wav")).size() == 1);
}

namespace {

// Names on the disk as bytes, as a Japanese Windows left them.
struct ForeignCase
{
    const char* name;
    // Bytes, not QString: these names are mostly not valid UTF-8, and a path made from ordinary
    // text could not spell them. Each entry is also written into its file as the content.
    QList<QByteArray> entries; // below the game folder
    QString written;           // in snd/
    QByteArray found;          // below the game folder; the name as written when missing
    NameMatch match;
};

class ForeignNames : public ::testing::TestWithParam<ForeignCase>
{
};

// "ドア.wav" and "効果音" in code page 932.
const QByteArray kDoorCp932 = "\x83\x68\x83\x41.wav";
const QByteArray kEffectsCp932 = "\x8c\xf8\x89\xca\x89\xb9";

} // namespace

// Compares through nativePath, that is as bytes, so a name that is not UTF-8 has to come back from
// its QString form unchanged. No row is Outside, so a path is expected every time, for the missing
// name too.
TEST_P(ForeignNames, AreReadInCodePage932)
{
    const ForeignCase& c = GetParam();
    const GameFolder game({QStringLiteral("snd/")});
    for (const QByteArray& entry : c.entries)
        lumieno::testing::writeRawFile(nativePath(game.path()) + '/' + entry, entry);
    const GameFile file = findGameFile(game.path(), {QStringLiteral("snd"), c.written});
    EXPECT_EQ(nativePath(file.relative), c.found);
    EXPECT_EQ(int(file.match), int(c.match));
    EXPECT_EQ(nativePath(file.path), nativePath(game.path()) + '/' + c.found);
    if (file.found()) {
        // The found path must lead to the file on the disk, not just look right; with two entries
        // the content also tells which was taken.
        const Result<QByteArray> read = readRegularFile(file.path, QStringLiteral("file"), 100);
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(read.value(), c.found);
    }
}

// A name that is right only when read in code page 932 counts as Loose, even if the reading is
// exactly what was written. So a UTF-8 name as written goes first, then a reading as written, then
// a reading that differs in case. Case has to be compared on the reading and not on the bytes: the
// second byte of "ア", 0x83 0x41, is also the ASCII letter "A".
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignNames,
    ::testing::Values(
        ForeignCase{
            "File", {"snd/" + kDoorCp932}, "ドア.wav", "snd/" + kDoorCp932, NameMatch::Loose},
        ForeignCase{"FolderAndFile",
                    {"snd/" + kEffectsCp932 + "/" + kDoorCp932},
                    "効果音\\ドア.wav",
                    "snd/" + kEffectsCp932 + "/" + kDoorCp932,
                    NameMatch::Loose},
        // "ＤＯＯＲ.WAV" on the disk, full-width letters in code page 932.
        ForeignCase{"CaseOfTheReading",
                    {"snd/\x82\x63\x82\x6e\x82\x6e\x82\x71.WAV"},
                    "ｄｏｏｒ.wav ",
                    "snd/\x82\x63\x82\x6e\x82\x6e\x82\x71.WAV",
                    NameMatch::Loose},
        ForeignCase{"Utf8NameAsWrittenWins",
                    {"snd/" + kDoorCp932, "snd/ドア.wav"},
                    "ドア.wav",
                    "snd/ドア.wav",
                    NameMatch::Exact},
        ForeignCase{"ReadingAsWrittenWinsOverCase",
                    {"snd/" + kDoorCp932, "snd/\x83\x68\x83\x41.WAV"},
                    "ドア.wav",
                    "snd/" + kDoorCp932,
                    NameMatch::Loose},
        // Bytes that are no name in code page 932 either are found by nothing.
        ForeignCase{"NotCp932",
                    {"snd/\xff\xfe.wav"},
                    "\u00ff\u00fe.wav",
                    "snd/ÿþ.wav",
                    NameMatch::Missing}),
    CaseName());

// A game folder whose own path is not UTF-8: its names are found as written
// and by case, and what is found opens.
TEST(ForeignNames, GameFolderNotInUtf8)
{
    const GameFolder root({});
    // Made from bytes, since the name is not UTF-8. The folder lies below root and is removed
    // along with it.
    const QString folder = pathFromNative(nativePath(root.path()) + "/\x83\x51\x81\x5b\x83\x80");
    lumieno::testing::writeRawFile(nativePath(folder) + "/DAT/P00", "8 1 ,a\r\n");
    lumieno::testing::writeRawFile(nativePath(folder) + "/snd/" + kDoorCp932, "door");
    const GameFile scenario = findGameFile(folder, {QStringLiteral("dat"), QStringLiteral("p00")});
    EXPECT_EQ(scenario.relative, QStringLiteral("DAT/P00"));
    // The game folder's part of the path is handed back just as it was passed in; only what lies
    // below it is matched.
    EXPECT_EQ(scenario.path, folder + QStringLiteral("/DAT/P00"));
    const GameFile door = findGameFile(folder, {QStringLiteral("snd"), QStringLiteral("ドア.wav")});
    ASSERT_TRUE(door.found());
    // Opening the file takes both foreign parts of the path, the folder's and the file's, back to
    // their bytes on the disk.
    EXPECT_EQ(readRegularFile(door.path, QStringLiteral("file"), 100).value(), "door");
}

TEST(CaseTwins, ReadsForeignNamesInCodePage932)
{
    const GameFolder game({QStringLiteral("snd/")});
    for (const QByteArray& name : {kDoorCp932, QByteArray("\x83\x68\x83\x41.WAV")})
        lumieno::testing::writeRawFile(nativePath(game.path()) + "/snd/" + name, "x");
    QStringList twins;
    // readablePath gives the names as they read in code page 932, which is what the expected text
    // spells out. The name asked about goes in by way of pathFromNative, as it is no UTF-8 either.
    for (const CaseTwin& twin :
         caseTwins(game.path(), QStringLiteral("snd/") + pathFromNative(kDoorCp932)))
        twins << readablePath(twin.found + QStringLiteral(" ~ ") + twin.twin);
    EXPECT_EQ(twins, QStringList{"snd/ドア.wav ~ snd/ドア.WAV"});
}

// A folder of more entries than are looked through is not looked through at
// all: a name there is found only as written, and the lookup says where.
TEST(GameFolderBound, AFolderOverTheBoundFindsNamesOnlyAsWritten)
{
    const GameFolder game({QStringLiteral("snd/door.wav"), QStringLiteral("img/BACK01")});
    // Together with door.wav this makes one entry more than the bound.
    lumieno::testing::crowdFolder(game.path(QStringLiteral("snd")), kMaxFolderEntries);
    // Comes after the crowding, which changes the time of snd again; otherwise the count of
    // listings below would not stay at one.
    game.age({QString(), QStringLiteral("snd"), QStringLiteral("img")});

    const GameFile written =
        findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("door.wav")});
    EXPECT_EQ(int(written.match), int(NameMatch::Exact));
    // The name was there as written, so the folder did not have to be looked through and there is
    // nothing to report.
    EXPECT_TRUE(written.unlisted.isEmpty());

    // Taken after the exact lookup, so that only the three lookups that need a listing are
    // counted.
    const int before = gameFolderListings();
    for (int i = 0; i < 3; ++i) {
        const GameFile upper =
            findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("DOOR.WAV")});
        EXPECT_EQ(int(upper.match), int(NameMatch::Missing));
        // Tells a caller that the name may be there after all in another case: Missing here means
        // not looked for, and this names the folder, relative to the game's.
        EXPECT_EQ(upper.unlisted, QStringLiteral("snd"));
        EXPECT_EQ(upper.path, game.path(QStringLiteral("snd/DOOR.WAV")));
    }
    // Read once while it stays as it was, as any folder.
    EXPECT_EQ(gameFolderListings() - before, 1);
    // Other folders are looked through as ever.
    const GameFile back =
        findGameFile(game.path(), {QStringLiteral("img"), QStringLiteral("back01")});
    EXPECT_EQ(back.relative, QStringLiteral("img/BACK01"));
    EXPECT_TRUE(back.unlisted.isEmpty());

    // At the bound itself, it is looked through.
    ASSERT_TRUE(QFile::remove(game.path(QStringLiteral("snd/f0000000"))));
    // With one entry gone the count is the bound exactly. The removal also changed the folder's
    // time, so the earlier refusal is not reused: the folder is read again and "DOOR.WAV" is met
    // by "door.wav".
    EXPECT_EQ(
        findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("DOOR.WAV")}).relative,
        QStringLiteral("snd/door.wav"));
}
