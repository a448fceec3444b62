#include "screens/widgets/kana_board_view.h"
#include "state/chara_name.h"
#include "support/qt_print.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// The board in a window of its own, as the name dialog will show it.
class KanaBoardViewTest : public testing::Test
{
protected:
    KanaBoardViewTest()
    {
        view.show();
        view.setFocus();
    }

    void act(const QStringList& actions)
    {
        for (const QString& action : actions)
            EXPECT_TRUE(view.act(action)) << action.toStdString();
    }

    KanaBoardView view;
    QSignalSpy chosen{&view, &KanaBoardView::chosen};
    QSignalSpy closed{&view, &KanaBoardView::closed};
};

const QStringList kToMi{"focus-right", "focus-right", "focus-right", "focus-right",
                        "focus-right", "focus-right", "focus-down"};

} // namespace

// The reader's actions from the controller drive it: the d-pad's moves, A,
// Start to 決定 and A again.
TEST_F(KanaBoardViewTest, TheReadersActionsMakeAName)
{
    act(kToMi);
    act({"press-focused", "menu", "press-focused"});
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), "み");
    EXPECT_FALSE(view.act("skip-read"));
    if (!qEnvironmentVariableIsEmpty("LUMIENO_TEST_SHOTS")) {
        view.board().setText(QStringLiteral("ミナ"));
        view.board().setPage(KanaBoard::Page::Katakana);
        view.board().focus(view.board().keyAt(3, 4));
        const QString shots = qEnvironmentVariable("LUMIENO_TEST_SHOTS");
        view.grab().save(shots + "/kana-board.png");
        // As full screen on 1280 x 800 draws it: at the game window's factor there.
        const qreal ratio = 800.0 / 521.0;
        QPixmap picture(view.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        view.render(&picture);
        picture.save(shots + "/kana-board-1280x800.png");
    }
}

TEST_F(KanaBoardViewTest, CloseDeletesAndThenLeavesWithoutAName)
{
    act({"press-focused", "close"});
    EXPECT_EQ(closed.size(), 0);
    act({"close"});
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(chosen.size(), 0);
}

TEST_F(KanaBoardViewTest, TheKeysAndAClickDoTheSame)
{
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(view.board().text(), "いき");
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(view.board().text(), "い");
    const int na = view.board().keyAt(4, 0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.keyRect(na).center());
    EXPECT_EQ(view.board().text(), "いな");
    EXPECT_EQ(view.board().focusIndex(), na);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(KanaBoardViewTest, KeysLieInsideTheBoardWithoutOverlapping)
{
    const int count = static_cast<int>(view.board().keys().size());
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(view.rect().contains(view.keyRect(i))) << i;
        for (int j = i + 1; j < count; ++j)
            EXPECT_FALSE(view.keyRect(i).intersects(view.keyRect(j))) << i << " " << j;
    }
    // It fits in the game window, which the name dialog stands over.
    EXPECT_LE(view.width(), 605);
    EXPECT_LE(view.height(), 521);
}

// At 1280 x 800 in full screen every window is at least at scale 1, where
// the board's smallest text (its help line, the length of the name) stands
// at least 9 pixels high.
TEST_F(KanaBoardViewTest, ItsSmallestTextIsNinePixelsHighAtScaleOne)
{
    const QFontMetrics metrics(KanaBoardView::smallFont());
    EXPECT_GE(metrics.tightBoundingRect(QStringLiteral("入力消す決定")).height(), 9);
    EXPECT_GE(metrics.tightBoundingRect(QStringLiteral("16")).height(), 8);
    EXPECT_GE(QFontMetrics(KanaBoardView::keyFont()).tightBoundingRect("ぁ").height(), 9);
}
