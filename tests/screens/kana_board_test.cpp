/*
 * Drives a KanaBoard without any window, through focus moves, presses and back(), and checks the
 * outcomes they return along with the text, page and focus they leave. A new board starts with the
 * focus on あ, and typing a kana leaves the focus where it is; the routes counted out in steps rest
 * on both. keyAt() turns a row and column into the index that focus() takes and that the list from
 * keys() is read by. A table of cases covers the moves over edges and gaps.
 */
#include "screens/widgets/kana_board.h"
#include "state/chara_name.h"
#include "support/case_name.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

using Direction = KanaBoard::Direction;
using Outcome = KanaBoard::Outcome;
constexpr Direction kUp = Direction::Up, kDown = Direction::Down, kLeft = Direction::Left,
                    kRight = Direction::Right;

void move(KanaBoard& board, Direction direction, int times)
{
    for (int i = 0; i < times; ++i)
        board.moveFocus(direction);
}

// The d-pad's way from あ to み, な and と, pressing each, then to 決定.
void makeMinato(KanaBoard& board)
{
    // Rows and columns count from 0. Six right and one down from (0, 0) reach (1, 6), み. The
    // counts hold only if the focus is on the first key when the helper is called.
    move(board, kRight, 6);
    move(board, kDown, 1);
    EXPECT_EQ(board.press(), Outcome::Typed);
    // On from み, since the press did not move the focus: (1, 6) to (1, 0), then down to (4, 0), な.
    move(board, kLeft, 6);
    move(board, kDown, 3);
    EXPECT_EQ(board.press(), Outcome::Typed);
    // From (4, 0) up to (3, 0), then right to (3, 4), と.
    move(board, kUp, 1);
    move(board, kRight, 4);
    EXPECT_EQ(board.press(), Outcome::Typed);
    // Stops short of pressing 決定, so the caller can check the focus and the outcome itself.
    board.focusDone();
}

} // namespace

TEST(KanaBoard, TheDpadMakesMinatoInHiragana)
{
    KanaBoard board;
    EXPECT_EQ(board.focused().text, "あ");
    makeMinato(board);
    EXPECT_EQ(board.focused().kind, KanaBoard::Key::Kind::Done);
    EXPECT_EQ(board.press(), Outcome::Done);
    EXPECT_EQ(board.name(), "みなと");
}

TEST(KanaBoard, TheSameWayOnThePageOfKatakanaMakesMinatoInKatakana)
{
    KanaBoard board;
    // Up from あ is the row of keys below the kana; right of ひらがな, カタカナ.
    move(board, kUp, 1);
    move(board, kRight, 1);
    // The rest depends on the page turning, so a wrong key here ends the test.
    ASSERT_EQ(board.focused().text, "カタカナ");
    EXPECT_EQ(board.press(), Outcome::PageTurned);
    EXPECT_EQ(board.page(), KanaBoard::Page::Katakana);
    // Down again keeps to カタカナ's column: オ; then back to ア.
    move(board, kDown, 1);
    EXPECT_EQ(board.focused().text, "オ");
    // オ is in column 4, and makeMinato() counts from column 0.
    move(board, kLeft, 4);
    makeMinato(board);
    EXPECT_EQ(board.press(), Outcome::Done);
    EXPECT_EQ(board.name(), "ミナト");
}

TEST(KanaBoard, TheNameStopsAtTheLimitAndDeletesCharacterByCharacter)
{
    KanaBoard board;
    // The focus stays on あ, so pressing again and again fills the name with it up to the limit.
    for (int i = 0; i < kMaxNameLength; ++i)
        ASSERT_EQ(board.press(), Outcome::Typed);
    // A full name refuses the kana: the outcome is Nothing and the text stays as it was.
    EXPECT_EQ(board.press(), Outcome::Nothing);
    EXPECT_EQ(board.text(), QString(kMaxNameLength, u'あ'));
    EXPECT_EQ(board.back(), Outcome::Deleted);
    EXPECT_EQ(board.text().size(), kMaxNameLength - 1);
    // 削除 does what B does, but never leaves the board.
    board.focus(board.keyAt(KanaBoard::kRows - 1, 8));
    ASSERT_EQ(board.focused().kind, KanaBoard::Key::Kind::Delete);
    EXPECT_EQ(board.press(), Outcome::Deleted);
    EXPECT_EQ(board.text().size(), kMaxNameLength - 2);
}

TEST(KanaBoard, ANameGivenToItIsCutToTheLimitAndDeletedWholeCharacters)
{
    KanaBoard board;
    board.setText(QString(20, u'ア'));
    EXPECT_EQ(board.text().size(), kMaxNameLength);
    // The blossom lies outside the BMP and takes two UTF-16 units. One back() must remove both;
    // taking a single unit would leave half a surrogate pair after ハ.
    board.setText(QStringLiteral("ハ") + QString::fromUcs4(U"\U0001F338"));
    EXPECT_EQ(board.back(), Outcome::Deleted);
    EXPECT_EQ(board.text(), "ハ");
}

TEST(KanaBoard, DoneWithABlankNameGivesTheFallbackName)
{
    KanaBoard board;
    board.focusDone();
    EXPECT_EQ(board.press(), Outcome::Done);
    EXPECT_EQ(board.name(), kFallbackName);
    // A full-width space and a plain one: text that is not empty but still counts as blank.
    board.setText(QStringLiteral("\u3000 "));
    EXPECT_EQ(board.name(), kFallbackName);
    // Only a wholly blank name is replaced; a space before a real name stays.
    board.setText(QStringLiteral(" ハル"));
    EXPECT_EQ(board.name(), " ハル");
}

TEST(KanaBoard, BDeletesAndWithNothingLeftLeavesTheBoard)
{
    KanaBoard board;
    board.press();
    EXPECT_EQ(board.back(), Outcome::Deleted);
    // The first back() emptied the text, so this one has nothing to delete and reports Closed.
    EXPECT_EQ(board.back(), Outcome::Closed);
    EXPECT_EQ(board.text(), "");
}

namespace {

// Where a move from a key lands.
struct FocusMove
{
    const char* name;
    // The cell the focus is put on before the moves, counted from 0.
    int row, column;
    std::vector<Direction> moves;
    // The text of the key that must have the focus after the last move.
    const char16_t* lands;
};

class KanaBoardFocus : public testing::TestWithParam<FocusMove>
{
};

} // namespace

TEST_P(KanaBoardFocus, MovesAsTheDpadSays)
{
    KanaBoard board;
    board.focus(board.keyAt(GetParam().row, GetParam().column));
    for (const Direction direction : GetParam().moves)
        board.moveFocus(direction);
    EXPECT_EQ(board.focused().text, QString::fromUtf16(GetParam().lands));
}

// や, ゆ and よ leave gaps between them in row 2. Down from (1, 6) meets the gap at (2, 6), with や
// and ゆ equally near, and takes や on the left. A second down goes on in column 6 to り at (3, 6),
// not to ら below や.
INSTANTIATE_TEST_SUITE_P(
    Moves, KanaBoardFocus,
    testing::Values(FocusMove{"RightPastTheEndOfARowWraps", 0, 14, {kRight}, u"あ"},
                    FocusMove{"LeftPastTheStartOfARowWraps", 1, 0, {kLeft}, u"ぞ"},
                    FocusMove{"AcrossAGapInARow", 2, 5, {kRight}, u"ゆ"},
                    FocusMove{"DownPastTheBottomWraps", 6, 0, {kDown}, u"あ"},
                    // Into a gap: the nearest key (the left one on a tie), and on down
                    // the column it came along.
                    FocusMove{"DownIntoAGap", 1, 6, {kDown}, u"や"},
                    FocusMove{"ThroughAGapKeepsTheColumn", 1, 6, {kDown, kDown}, u"り"},
                    FocusMove{"UpFromDoneToTheSmallKana", 6, 11, {kUp}, u"ゕ"},
                    FocusMove{"DownPastTheLastSmallKanaToDone", 4, 14, {kDown, kDown}, u"決定"},
                    FocusMove{"UpFromTheTopToTheKeysBelow", 0, 9, {kUp}, u"削除"}),
    CaseName());

TEST(KanaBoard, ThePageOfKatakanaHasTheSameLayoutInKatakana)
{
    KanaBoard board;
    // A copy, taken before the page turns, so that the hiragana can still be read afterwards.
    const std::vector<KanaBoard::Key> hiragana = board.keys();
    board.setPage(KanaBoard::Page::Katakana);
    const std::vector<KanaBoard::Key>& katakana = board.keys();
    ASSERT_EQ(katakana.size(), hiragana.size());
    // The first entry spells out std::tuple so that the element type can be deduced; the bare
    // braces after it take that type.
    for (const auto& [row, column, text] : {std::tuple{5, 10, u"ヴ"},
                                            {5, 11, u"ヵ"},
                                            {5, 5, u"ッ"},
                                            {4, 8, u"ー"},
                                            {4, 9, u"・"},
                                            {0, 14, u"ゴ"}})
        EXPECT_EQ(katakana[static_cast<size_t>(board.keyAt(row, column))].text,
                  QString::fromUtf16(text));
    // The index comes from the board now on its katakana page, and fits the hiragana list because
    // both pages share one layout.
    EXPECT_EQ(hiragana[static_cast<size_t>(board.keyAt(5, 10))].text, "ゔ");
}

// The name dialog's default name, offered: done takes it as it is, the first
// kana typed takes its place, B takes it away whole, and the key 削除 too.
TEST(KanaBoard, ANameOfferedStandsAsSelectedText)
{
    KanaBoard taken;
    taken.offer(QStringLiteral("レヴィアタン"));
    EXPECT_TRUE(taken.isOffered());
    taken.focusDone();
    EXPECT_EQ(taken.press(), Outcome::Done);
    EXPECT_EQ(taken.name(), "レヴィアタン");

    KanaBoard replaced;
    replaced.offer(QStringLiteral("レヴィアタン"));
    EXPECT_EQ(replaced.press(), Outcome::Typed);
    EXPECT_EQ(replaced.text(), "あ");
    EXPECT_FALSE(replaced.isOffered());
    // The offer ended with the first kana, so the second is added after it instead of replacing
    // it.
    EXPECT_EQ(replaced.press(), Outcome::Typed);
    EXPECT_EQ(replaced.text(), "ああ");

    KanaBoard deleted;
    deleted.offer(QStringLiteral("レヴィアタン"));
    EXPECT_EQ(deleted.back(), Outcome::Deleted);
    EXPECT_EQ(deleted.text(), "");
    // One back() took the whole offered name, so the next already closes. A name set with
    // setText() loses one character at a time.
    EXPECT_EQ(deleted.back(), Outcome::Closed);

    KanaBoard byKey;
    byKey.offer(QStringLiteral("レヴィアタン"));
    byKey.focus(byKey.keyAt(KanaBoard::kRows - 1, 8));
    ASSERT_EQ(byKey.focused().kind, KanaBoard::Key::Kind::Delete);
    EXPECT_EQ(byKey.press(), Outcome::Deleted);
    EXPECT_EQ(byKey.text(), "");

    // Offered longer than the game keeps, it stands cut to the limit.
    KanaBoard cut;
    cut.offer(QString(kMaxNameLength + 3, QChar(u'ア')));
    EXPECT_EQ(cut.text(), QString(kMaxNameLength, QChar(u'ア')));
}
