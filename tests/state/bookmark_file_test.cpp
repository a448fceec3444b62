// The bytes of a bookmark: what is written reads back, a damaged file is
// refused with the reason, and the state a bookmark brings back never lets
// a lower progress be stored.

#include "state/bookmark_file.h"
#include "state/game_state.h"
#include "state/sealed_bytes.h"
#include "support/case_name.h"
#include "support/reading_bytes.h"

#include <functional>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

Bookmark bookmarkAt(qint16 chapter, int line)
{
    Bookmark bookmark;
    bookmark.place = placeAt(chapter, line, QStringLiteral("𠮷野＠ ユウ"));
    bookmark.page = 7;
    bookmark.keptAt = 1'714'567'890'123;
    bookmark.excerpt = QStringLiteral("ユウ　「行くぞ」");
    bookmark.picture = QByteArray(kCheckBytes, 'p');
    return bookmark;
}

} // namespace

TEST(BookmarkFileTest, WhatIsWrittenReadsBackTheSame)
{
    Bookmark bookmark = bookmarkAt(3, 123456);
    bookmark.place.replay = 1;
    const Result<Bookmark> read = decodeBookmark(encodeBookmark(bookmark));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read.value(), bookmark);

    // Without a picture, and without a line to show.
    bookmark.picture.clear();
    bookmark.excerpt.clear();
    const Result<Bookmark> bare = decodeBookmark(encodeBookmark(bookmark));
    ASSERT_TRUE(bare) << bare.error().toStdString();
    EXPECT_EQ(bare.value(), bookmark);
    EXPECT_LT(encodeBookmark(bookmarkAt(5, 1)).size(), 200) << "a bookmark is small";
}

namespace {

struct DamageCase
{
    const char* name;
    std::function<QByteArray(QByteArray)> damage;
    const char16_t* told;
};

class DamagedBookmark : public ::testing::TestWithParam<DamageCase>
{
};

// The body of a good bookmark, with what the case does to it, sealed anew.
QByteArray resealed(const std::function<void(QByteArray&)>& change)
{
    QByteArray body = encodeBookmark(bookmarkAt(1, 9)).chopped(kCheckBytes);
    change(body);
    return sealed(body);
}

} // namespace

TEST_P(DamagedBookmark, IsRefusedWithTheReason)
{
    const Result<Bookmark> read =
        decodeBookmark(GetParam().damage(encodeBookmark(bookmarkAt(1, 9))));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.reason(), Failure::Reason::Damaged);
    EXPECT_EQ(read.error(), QString::fromUtf16(GetParam().told));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedBookmark,
    ::testing::Values(
        DamageCase{"Empty", [](QByteArray) { return QByteArray(); },
                   u"このプログラムのしおりではありません"},
        DamageCase{"AReadingRecord", [](QByteArray bytes) { return bytes.replace(0, 4, "LMRD"); },
                   u"このプログラムのしおりではありません"},
        DamageCase{"OneByteChanged",
                   [](QByteArray bytes) {
                       bytes[20] = char(bytes[20] ^ 1);
                       return bytes;
                   },
                   u"中身が壊れています"},
        DamageCase{"CutShort", [](QByteArray bytes) { return bytes.chopped(3); },
                   u"中身が壊れています"},
        DamageCase{"ALaterVersion",
                   [](QByteArray) { return resealed([](QByteArray& body) { body[4] = 2; }); },
                   u"形式の版 2 は読めません"},
        DamageCase{"EndsInThePlace",
                   [](QByteArray) { return resealed([](QByteArray& body) { body.truncate(30); }); },
                   u"途中で切れています"},
        DamageCase{"MoreAfterIt",
                   [](QByteArray) { return resealed([](QByteArray& body) { body += 'x'; }); },
                   u"余分なデータがあります"},
        DamageCase{"PageZero",
                   [](QByteArray) {
                       Bookmark bookmark = bookmarkAt(1, 9);
                       bookmark.page = 0;
                       return encodeBookmark(bookmark);
                   },
                   u"しおりの値が正しくありません"},
        DamageCase{"ChapterSix", [](QByteArray) { return encodeBookmark(bookmarkAt(6, 9)); },
                   u"しおりの値が正しくありません"},
        DamageCase{"APictureCheckCutShort",
                   [](QByteArray) {
                       Bookmark bookmark = bookmarkAt(1, 9);
                       bookmark.picture.chop(1);
                       return encodeBookmark(bookmark);
                   },
                   u"しおりの値が正しくありません"}),
    CaseName());

namespace {

struct ProgressCase
{
    const char* name;
    qint16 chapter;
    qint16 replayKept;
    qint16 storedProgress;
    qint16 replay; // what the state reads in
};

class BookmarkProgress : public ::testing::TestWithParam<ProgressCase>
{
};

} // namespace

// A bookmark of a chapter before the progress reads as a replay, whatever
// mode it was kept in: the window closes at the chapter's end and the
// progress stays. At or past the progress it reads as it was kept.
TEST_P(BookmarkProgress, ReadsAsAReplayOnlyBeforeTheProgress)
{
    const ProgressCase& c = GetParam();
    ReadingPlace place = placeAt(c.chapter, 40, QStringLiteral("アキ"));
    place.replay = c.replayKept;
    place.speed = 2;
    GameState state;
    state.CharaName = QStringLiteral("別人");
    state.CastCount = 3;
    applyBookmark(place, state, c.storedProgress);
    EXPECT_EQ(state.CurrentChapter, c.chapter);
    EXPECT_EQ(state.CharaName, QStringLiteral("アキ"));
    EXPECT_EQ(state.MessageSpeed, 2);
    EXPECT_EQ(state.ReplayMode, c.replay);
    EXPECT_EQ(state.CastCount, 3) << "the cast set is the chapter's to load";
}

INSTANTIATE_TEST_SUITE_P(Chapters, BookmarkProgress,
                         ::testing::Values(ProgressCase{"NewGameBeforeTheProgress", 1, 0, 3, 1},
                                           ProgressCase{"PrologueBeforeTheProgress", 0, 0, 1, 1},
                                           ProgressCase{"NewGameAtTheProgress", 3, 0, 3, 0},
                                           ProgressCase{"ReplayAtTheProgress", 3, 1, 3, 1},
                                           ProgressCase{"NewGamePastTheProgress", 2, 0, 0, 0}),
                         CaseName());
