// The bookmarks beside the store, one file and one picture a slot: what is
// kept reads back in a new run, a picture that is not its bookmark's is not
// shown, a damaged file is set aside and told, whatever is no file is left
// alone, a write that fails leaves every slot as it was, and two games keep
// theirs apart.

#include "platform/store/ini_settings_store.h"
#include "state/bookmark_shelf.h"
#include "state/game_state.h"
#include "state/sealed_bytes.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/reading_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

Bookmark bookmarkAt(qint16 chapter, int line, int page)
{
    Bookmark bookmark;
    bookmark.place = placeAt(chapter, line);
    bookmark.page = page;
    bookmark.keptAt = 1'714'567'890'000 + line;
    bookmark.excerpt = QStringLiteral("頁%1").arg(page);
    return bookmark;
}

// The bookmark as the shelf keeps it: with its picture's check.
Bookmark withPicture(Bookmark bookmark, const QByteArray& picture)
{
    bookmark.picture = picture.isEmpty() ? QByteArray() : checkOf(picture);
    return bookmark;
}

const QByteArray kPicture("picture bytes of the first page");
const QByteArray kOtherPicture("picture bytes of another page");

class BookmarkShelfTest : public ::testing::Test
{
protected:
    QString folder() const { return m_root.filePath(QStringLiteral("lumieno/lumieno.bookmarks")); }
    // A shelf as a new run of the program finds it.
    BookmarkShelf shelf() const
    {
        BookmarkShelf made(folder());
        made.setProblemHandler([this](const QString& message) { told << message; });
        return made;
    }
    // The files in the folder, hidden ones too.
    QStringList filesThere() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    void makeFolder() const { ASSERT_TRUE(QDir().mkpath(folder())); }

    QTemporaryDir m_root;
    mutable QStringList told;
};

} // namespace

TEST_F(BookmarkShelfTest, WhatIsKeptReadsBackInANewRun)
{
    {
        BookmarkShelf kept = shelf();
        EXPECT_FALSE(kept.at(1)) << "no folder yet, no bookmark";
        ASSERT_TRUE(kept.keep(1, bookmarkAt(1, 9, 2), kPicture));
        ASSERT_TRUE(kept.keep(BookmarkShelf::kQuickSlot, bookmarkAt(2, 30, 11), QByteArray()));
        ASSERT_TRUE(kept.keep(12, bookmarkAt(5, 4, 1), kOtherPicture));
        EXPECT_EQ(kept.at(1), withPicture(bookmarkAt(1, 9, 2), kPicture));
        EXPECT_EQ(kept.pictureOf(1), kPicture);
    }
    BookmarkShelf again = shelf();
    EXPECT_EQ(again.at(1), withPicture(bookmarkAt(1, 9, 2), kPicture));
    EXPECT_EQ(again.pictureOf(1), kPicture);
    EXPECT_EQ(again.at(BookmarkShelf::kQuickSlot), bookmarkAt(2, 30, 11));
    EXPECT_TRUE(again.pictureOf(BookmarkShelf::kQuickSlot).isEmpty());
    EXPECT_EQ(again.at(12), withPicture(bookmarkAt(5, 4, 1), kOtherPicture));
    for (const int empty : {2, 11})
        EXPECT_FALSE(again.at(empty));
    EXPECT_FALSE(again.at(13)) << "no such slot";
    EXPECT_EQ(filesThere(), QStringList({"01.mark", "01.png", "12.mark", "12.png", "quick.mark"}));
    for (const QString& path : {again.markPath(1), again.picturePath(1)}) {
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "the reader's alone: " << path.toStdString();
    }
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}

// The picture beside a bookmark that is not the one it was kept with (a
// write cut short between the two, a picture put there by hand) is not shown;
// the bookmark is.
TEST_F(BookmarkShelfTest, APictureNotItsBookmarksIsNotShown)
{
    ASSERT_TRUE(shelf().keep(3, bookmarkAt(1, 9, 2), kPicture));
    writeAll(shelf().picturePath(3), kOtherPicture);
    BookmarkShelf again = shelf();
    EXPECT_EQ(again.at(3), withPicture(bookmarkAt(1, 9, 2), kPicture));
    EXPECT_TRUE(again.pictureOf(3).isEmpty());
    EXPECT_TRUE(told.isEmpty());
}

// A write killed halfway left its part beside the file; it goes at the first
// read, and nothing else does.
TEST_F(BookmarkShelfTest, APartLeftByACutWriteGoes)
{
    ASSERT_TRUE(shelf().keep(1, bookmarkAt(1, 9, 2), kPicture));
    writeAll(folder() + "/.01.png.0123456789abcdef.part", "half a picture");
    writeAll(folder() + "/.02.mark.0123456789abcdef.part", "half another");
    BookmarkShelf again = shelf();
    ASSERT_TRUE(again.at(1));
    EXPECT_EQ(filesThere(), QStringList({".02.mark.0123456789abcdef.part", "01.mark", "01.png"}))
        << "only slot 1 has been read";
}

namespace {

struct DamagedCase
{
    const char* name;
    QByteArray bytes;
    const char16_t* why;
};

class DamagedBookmarkFile : public BookmarkShelfTest,
                            public ::testing::WithParamInterface<DamagedCase>
{
};

} // namespace

// The file is set aside as it was, told once with the reason and its path,
// and the slot takes a new bookmark.
TEST_P(DamagedBookmarkFile, IsSetAsideAndToldOnce)
{
    makeFolder();
    BookmarkShelf kept = shelf();
    writeAll(kept.markPath(3), GetParam().bytes);
    ASSERT_TRUE(kept.keep(4, bookmarkAt(1, 9, 2), kPicture));
    EXPECT_FALSE(kept.at(3));
    EXPECT_FALSE(kept.at(3));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("しおり 3が壊れていたため、使いません（%1）: %2")
                                       .arg(QString::fromUtf16(GetParam().why), kept.markPath(3))))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(kept.markPath(3) + QStringLiteral(".bad")));
    EXPECT_EQ(readAll(kept.markPath(3) + ".bad"), GetParam().bytes);
    EXPECT_FALSE(QFile::exists(kept.markPath(3)));
    EXPECT_EQ(kept.at(4), withPicture(bookmarkAt(1, 9, 2), kPicture)) << "the others are kept";

    ASSERT_TRUE(kept.keep(3, bookmarkAt(2, 5, 1), QByteArray()));
    EXPECT_EQ(shelf().at(3), bookmarkAt(2, 5, 1));
    EXPECT_EQ(told.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedBookmarkFile,
    ::testing::Values(
        DamagedCase{"Garbage", QByteArray(60, 'x'), u"このプログラムのしおりではありません"},
        DamagedCase{"CutShort", encodeBookmark(bookmarkAt(1, 9, 2)).chopped(5),
                    u"中身が壊れています"},
        DamagedCase{"Empty", QByteArray(), u"このプログラムのしおりではありません"},
        DamagedCase{"TooLarge", QByteArray(kMaxBookmarkBytes + 1, 'x'), u"大きすぎます"}),
    CaseName());

// A folder (or anything else that is no regular file) at a slot's name is
// never read nor replaced: told once, and keeping there says why; the other
// slots are kept as ever.
TEST_F(BookmarkShelfTest, WhatIsNoFileAtTheNameIsLeftAlone)
{
    BookmarkShelf kept = shelf();
    ASSERT_TRUE(QDir().mkpath(kept.markPath(2)));
    EXPECT_FALSE(kept.at(2));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("通常のファイルではありません")))
        << told[0].toStdString();
    const Status refused = kept.keep(2, bookmarkAt(1, 9, 2), kPicture);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith(QStringLiteral("しおりを保存できません（")));
    EXPECT_TRUE(QFileInfo(kept.markPath(2)).isDir());
    EXPECT_FALSE(QFile::exists(kept.picturePath(2)));
    ASSERT_TRUE(kept.keep(1, bookmarkAt(1, 9, 2), kPicture));
    EXPECT_EQ(told.size(), 1);
}

// A write that fails (here: no file may grow past 200 bytes, as on a full
// disk) says so with the system's reason and the file, and leaves the slot
// as it was, its picture too, and nothing beside it.
TEST_F(BookmarkShelfTest, AWriteThatFailsLeavesEverySlotAsItWas)
{
    const QByteArray large(4096, 'q');
    BookmarkShelf kept = shelf();
    ASSERT_TRUE(kept.keep(1, bookmarkAt(1, 9, 2), kPicture));
    ASSERT_TRUE(kept.keep(2, bookmarkAt(1, 15, 4), kOtherPicture));
    Status over;
    Status fresh;
    {
        const FileSizeLimit limit(200);
        over = kept.keep(1, bookmarkAt(3, 40, 20), large);
        fresh = kept.keep(5, bookmarkAt(3, 40, 20), large);
    }
    ASSERT_FALSE(over);
    EXPECT_TRUE(over.error().startsWith(
        QStringLiteral("しおりを保存できません（%1）: %2")
            .arg(QString::fromLocal8Bit(std::strerror(EFBIG)), kept.picturePath(1))))
        << over.error().toStdString();
    EXPECT_FALSE(fresh);
    EXPECT_EQ(kept.at(1), withPicture(bookmarkAt(1, 9, 2), kPicture));

    BookmarkShelf again = shelf();
    EXPECT_EQ(again.at(1), withPicture(bookmarkAt(1, 9, 2), kPicture));
    EXPECT_EQ(again.pictureOf(1), kPicture);
    EXPECT_EQ(again.at(2), withPicture(bookmarkAt(1, 15, 4), kOtherPicture));
    EXPECT_FALSE(again.at(5));
    EXPECT_EQ(filesThere(), QStringList({"01.mark", "01.png", "02.mark", "02.png"}));
}

// Where the folder cannot be made (a file stands at its name), keeping says
// so, naming the folder.
TEST_F(BookmarkShelfTest, AFolderThatCannotBeMadeIsTold)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder()).path()));
    writeAll(folder(), "a file in the way");
    BookmarkShelf kept = shelf();
    EXPECT_FALSE(kept.at(1));
    const Status refused = kept.keep(1, bookmarkAt(1, 9, 2), kPicture);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith(QStringLiteral("しおりを保存できません（")));
    EXPECT_TRUE(refused.error().endsWith(folder())) << refused.error().toStdString();
    EXPECT_EQ(readAll(folder()), QByteArray("a file in the way"));
    EXPECT_TRUE(told.isEmpty());
}

// Each game's store has its bookmarks beside it: what one keeps, the other
// never sees.
TEST(BookmarkShelves, TwoGamesKeepTheirOwn)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString otherGame = root.filePath(QStringLiteral("games/another"));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(otherGame));
    const QString config = root.filePath(QStringLiteral("config"));
    IniSettingsStore own(config, IniSettingsStore::Access::ReadWrite,
                         IniSettingsStore::storeNameForGame(kApplication, program, program));
    IniSettingsStore other(config, IniSettingsStore::Access::ReadWrite,
                           IniSettingsStore::storeNameForGame(kApplication, otherGame, program));
    BookmarkShelf ownShelf(own.pathBeside(kApplication, kBookmarkFolderSuffix));
    BookmarkShelf otherShelf(other.pathBeside(kApplication, kBookmarkFolderSuffix));
    EXPECT_NE(ownShelf.folder(), otherShelf.folder());
    EXPECT_EQ(QFileInfo(ownShelf.folder()).fileName(), QStringLiteral("lumieno.bookmarks"));
    ASSERT_TRUE(ownShelf.keep(1, bookmarkAt(1, 9, 2), kPicture));
    ASSERT_TRUE(otherShelf.keep(2, bookmarkAt(4, 3, 1), kOtherPicture));
    EXPECT_FALSE(BookmarkShelf(otherShelf.folder()).at(1));
    EXPECT_FALSE(BookmarkShelf(ownShelf.folder()).at(2));
    EXPECT_TRUE(BookmarkShelf(ownShelf.folder()).at(1));
}
