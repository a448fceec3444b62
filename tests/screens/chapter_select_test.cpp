/*
 * Drives the chapter select window through its buttons and keys and checks which chapters it
 * offers, what it puts in the game state and how it closes. Stored progress decides which buttons
 * show, so each test that needs some stores it before opening the form. Clicking a chapter fills
 * the shared m_state and calls m_context.openGameWindow, which the tests that choose a chapter
 * replace with a lambda that stands for the game being played. That lambda runs inside the click,
 * so its effects can be checked on the next line.
 */
#include "screen_test.h"
#include "screens/widgets/graphic_button.h"
#include "screens/windows/chapter_select.h"
#include "support/case_name.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace lumieno::testing {
namespace {

class ChapterSelectTest : public ScreenTest
{
protected:
    // Shows the form without a modal loop, so control comes back to the test at once.
    void open(ChapterSelect& form)
    {
        form.load();
        form.show();
    }

    // The indices of the shown chapter buttons (0 to 4).
    static std::vector<int> shownChapters(ChapterSelect& form)
    {
        // isHidden() tells a button's own hidden flag, whereas isVisible() would also depend on
        // the window around it.
        std::vector<int> shown;
        for (int index = 0; index < 5; ++index) {
            if (!form.Command1(index).isHidden())
                shown.push_back(index);
        }
        return shown;
    }
};

// Indices count from 0 and chapters from 1: a stored "3" shows the indices 0, 1 and 2.
struct ProgressCase
{
    const char* stored; // nullptr: nothing stored
    std::vector<int> shown;
};

class ChapterSelectProgressTest : public ChapterSelectTest,
                                  public ::testing::WithParamInterface<ProgressCase>
{
};

TEST_P(ChapterSelectProgressTest, ShowsTheReachedChapters)
{
    // Without this check a null pointer would be stored as an empty value, which is a case of its
    // own.
    if (GetParam().stored)
        store(kKeyChapter, QString::fromLatin1(GetParam().stored));
    ChapterSelect form(m_context);
    open(form);
    EXPECT_EQ(shownChapters(form), GetParam().shown);
    // Checked for each stored value: even with no chapter to choose, the way out is there.
    EXPECT_FALSE(form.Command1(ChapterSelect::kBackIndex).isHidden());
    click(form.Command1(ChapterSelect::kBackIndex));
    EXPECT_TRUE(form.isUnloaded());
}

INSTANTIATE_TEST_SUITE_P(
    Progress, ChapterSelectProgressTest,
    ::testing::Values(ProgressCase{nullptr, {}}, ProgressCase{"0", {}}, ProgressCase{"1", {0}},
                      ProgressCase{"3", {0, 1, 2}}, ProgressCase{"5", {0, 1, 2, 3, 4}},
                      // Read as a real number, halves rounded to the even neighbour.
                      ProgressCase{"2.5", {0, 1, 2}}, ProgressCase{"3.5", {0, 1, 2}},
                      ProgressCase{" 2 ", {0, 1}},
                      // Damaged values: no number shows none, too large shows all.
                      ProgressCase{"abc", {}}, ProgressCase{"", {}}, ProgressCase{"-4", {}},
                      ProgressCase{"6", {0, 1, 2, 3, 4}}, ProgressCase{"9", {0, 1, 2, 3, 4}},
                      ProgressCase{"1e9", {0, 1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<ProgressCase>& progress) {
        // GoogleTest takes only letters, digits and underscores in these names and wants each one
        // unique, so values such as "-4" go through textCaseName. The prefix keeps a name from
        // being empty.
        return progress.param.stored ? "Stored_" + textCaseName(progress.param.stored)
                                     : std::string("NothingStored");
    });

TEST_F(ChapterSelectTest, ButtonsCarryTheirCaptions)
{
    // Never loaded or shown, so captions, faces and colours have to be there from construction on.
    ChapterSelect form(m_context);
    const QStringList captions = {"Chapter 1", "Chapter 2", "Chapter 3",
                                  "Chapter 4", "Epilogue",  "BACK"};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(form.Command1(index).text(), captions[index]);
        EXPECT_FALSE(form.Command1(index).face().isNull());
        EXPECT_EQ(form.Command1(index).backColour(), QColor(128, 128, 255));
    }
}

TEST_F(ChapterSelectTest, ReplayGoesOnAndShowsTheChapterReachedMeanwhile)
{
    store(kKeyChapter, QStringLiteral("3"));
    ChapterSelect form(m_context);
    open(form);
    int opened = 0;
    // Set after the form was made and opened: the form has to look in the context at the click,
    // not keep a copy from its construction.
    m_context.openGameWindow = [&] {
        ++opened;
        EXPECT_EQ(m_state.ReplayMode, 1);
        EXPECT_EQ(m_state.CurrentChapter, 3);
        // Chapter 3 played to its end goes on into chapter 4.
        writeStoredProgress(m_store, 4);
    };
    // Hidden up to here, so index 3 in the list below can only come from the progress written
    // during the replay.
    ASSERT_TRUE(form.Command1(3).isHidden());
    click(form.Command1(2));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownChapters(form), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(form.isUnloaded());
    click(form.Command1(ChapterSelect::kBackIndex));
}

TEST_F(ChapterSelectTest, ButtonsAreNeverHiddenAgain)
{
    store(kKeyChapter, QStringLiteral("4"));
    ChapterSelect form(m_context);
    open(form);
    // Progress falls from 4 to 1 during the replay. Reading it again may reveal buttons but not
    // hide them, so the indices 0 to 3 all stay.
    m_context.openGameWindow = [&] { writeStoredProgress(m_store, 1); };
    click(form.Command1(1));
    EXPECT_EQ(shownChapters(form), (std::vector<int>{0, 1, 2, 3}));
    click(form.Command1(ChapterSelect::kBackIndex));
}

TEST_F(ChapterSelectTest, EveryChapterButtonPlaysItsChapter)
{
    store(kKeyChapter, QStringLiteral("5"));
    ChapterSelect form(m_context);
    open(form);
    std::vector<int> played;
    m_context.openGameWindow = [&] { played.push_back(m_state.CurrentChapter); };
    // One form serves all five clicks, so it must stay usable after each replay.
    for (int index = 0; index < 5; ++index)
        click(form.Command1(index));
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 4, 5}));
    click(form.Command1(ChapterSelect::kBackIndex));
}

TEST_F(ChapterSelectTest, ChoosingAChapterReplacesUnsavedSettingsWithTheStoredOnes)
{
    store(kKeyChapter, QStringLiteral("2"));
    store(kKeyName, QStringLiteral("太郎"));
    store(kKeySpeed, QStringLiteral("2"));
    store(kKeyType, QStringLiteral("1"));
    store(kKeyTimer, QStringLiteral("8"));
    store(kKeySound, QStringLiteral("0"));
    // A new game's defaults, never saved.
    ResetGameState(m_state);
    ChapterSelect form(m_context);
    open(form);
    GameState seen;
    // Copies the state at the moment the game window would open, which is when the stored settings
    // must already be in place.
    m_context.openGameWindow = [&] { seen = m_state; };
    click(form.Command1(0));
    EXPECT_EQ(seen.CharaName, QStringLiteral("太郎"));
    EXPECT_EQ(seen.MessageSpeed, 2);
    EXPECT_EQ(seen.MessageType, 1);
    EXPECT_EQ(seen.MessageTimer, 8);
    EXPECT_EQ(seen.SoundUse, 0);
    EXPECT_EQ(seen.ReplayMode, 1);
    EXPECT_EQ(seen.CurrentChapter, 1);
    // Choosing a chapter reads the settings without saving any; the values the test stored above
    // do not count as writes.
    EXPECT_TRUE(m_store.writes().isEmpty());
    click(form.Command1(ChapterSelect::kBackIndex));
}

TEST_F(ChapterSelectTest, BackRightAwayOnlyCloses)
{
    store(kKeyChapter, QStringLiteral("3"));
    m_state.CurrentChapter = 3;
    const GameState before = m_state;
    ChapterSelect form(m_context);
    int opened = 0;
    m_context.openGameWindow = [&] { ++opened; };
    // showModal() returns only once the form is unloaded, so the click has to come from this
    // handler, set beforehand. It returns true only when it has clicked.
    m_host.setIdleHandler([&] {
        // Waits for the form to be the modal window in front, and keeps a second click from
        // reaching a form already unloaded.
        if (m_host.topModal() != &form || form.isUnloaded())
            return false;
        click(form.Command1(ChapterSelect::kBackIndex));
        return true;
    });
    form.showModal();
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_state.CurrentChapter, before.CurrentChapter);
    EXPECT_EQ(m_state.ReplayMode, before.ReplayMode);
    EXPECT_EQ(m_state.CharaName, before.CharaName);
    EXPECT_TRUE(m_store.writes().isEmpty());
}

TEST_F(ChapterSelectTest, CloseRequestsAreRefused)
{
    ChapterSelect form(m_context);
    open(form);
    // QWidget::close() returns false when the window ignores the close event.
    EXPECT_FALSE(form.close());
    EXPECT_FALSE(form.isUnloaded());
    click(form.Command1(ChapterSelect::kBackIndex));
}

// Keys beside the mouse: Escape means "BACK"; a button that has the focus
// shows it and is pressed by Enter as by Space.
TEST_F(ChapterSelectTest, EscapeMeansBackAndEnterPressesTheFocusedButton)
{
    {
        ChapterSelect form(m_context);
        open(form);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isUnloaded());
    }
    {
        // A second form, because Escape has already unloaded the first.
        ChapterSelect form(m_context);
        open(form);
        GraphicButton& back = form.Command1(ChapterSelect::kBackIndex);
        EXPECT_EQ(back.focusPolicy(), Qt::StrongFocus);
        back.setFocus();
        QTest::keyClick(&back, Qt::Key_Return);
        EXPECT_TRUE(form.isUnloaded());
    }
    EXPECT_TRUE(m_store.writes().isEmpty());
}

// The focus mark is a ring drawn inside the button's edge, in the highlight
// colour, and only while the button has the focus.
TEST_F(ChapterSelectTest, TheFocusedButtonShowsAClearMark)
{
    ChapterSelect form(m_context);
    open(form);
    // A Qt widget has the focus only while its window is the active one; without this the
    // hasFocus() check below could fail.
    QApplication::setActiveWindow(&form);
    GraphicButton& back = form.Command1(ChapterSelect::kBackIndex);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    const QRgb highlight = back.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
    // Pixels of the highlight colour on the row of the ring.
    const auto ring = [&] {
        // grab() paints the button anew at each call, so the count follows the focus as it is
        // then.
        const QImage image = back.grab().toImage();
        int pixels = 0;
        for (int x = 0; x < image.width(); ++x)
            pixels += (image.pixel(x, 3) & 0xFFFFFF) == highlight ? 1 : 0;
        return pixels;
    };
    // Opening the form may already have given this button the focus.
    back.clearFocus();
    ASSERT_FALSE(back.hasFocus());
    EXPECT_EQ(ring(), 0);
    back.setFocus();
    ASSERT_TRUE(back.hasFocus());
    // More than half the width must be in the highlight colour, so a few stray pixels do not pass
    // for a ring.
    EXPECT_GT(ring(), back.width() / 2);
    click(back);
}

} // namespace
} // namespace lumieno::testing
