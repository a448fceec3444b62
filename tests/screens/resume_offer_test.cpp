// Going on from where the reader stopped, on simulated time: the question as
// the game window opens on its chapter, the window brought to the page with
// the state kept there, and a changed file dropping the place.

#include "script/record_fixture.h"

using namespace lumieno;
using namespace lumieno::testing;

// --- going on from it -----------------------------------------------------------

// The window opened by the chapter select on the place's chapter asks, and
// yes brings it to the page exactly as reading left it: the scene, the
// sprites, the cast set, the chapter title, the message panel, and the game
// state there, not the one the chapter select set (the stored name and
// settings have changed since, and the place was read in a new game).
TEST_F(ResumeTest, YesBringsTheWindowToThePageAsReadingLeftIt)
{
    fixture.writeScenario(0, pages(1));
    fixture.writeScenario(2, pages(1));
    openNewGame();
    std::optional<WindowView> read;
    const Listening pages = window->runner().listenToPages([&](const PageEvent& event) {
        if (event.moment == PageEvent::Moment::TypedOut &&
            event.file == QStringLiteral("dat/p01") && event.line == 9)
            read = windowView(*window, fixture.state());
    });
    ASSERT_TRUE(readTo(1));
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return window->runner().currentFile() == QStringLiteral("dat/p01"); }));
    ASSERT_TRUE(readTo(9));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->state.ReplayMode, 0);
    window->unload();

    fixture.store(kKeyName, QStringLiteral("別人"));
    fixture.store(kKeySpeed, QStringLiteral("2"));
    newRun();
    openChosen(1);
    ASSERT_TRUE(runUntilAsked());
    EXPECT_EQ(question()->questionLabel().text(),
              QStringLiteral("前回の続き（第1章の2ページ目）から読みますか？"));
    lookAtTheQuestion();
    pressKey(*question(), Qt::Key_Return);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 9);
    expectSameWindow(windowView(*window, fixture.state()), *read);

    // Reading goes on from there as it would have: the replay mode of the
    // new game stores the progress at the chapter's end.
    pressEnterOnPages = true;
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return window->runner().currentFile() == QStringLiteral("dat/p02"); }));
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("2"));
}

namespace {
struct AnswerCase
{
    const char* name;
    std::function<void(ResumeDialog&)> answer;
    bool goOn;
};
class QuestionKeys : public ResumeTest, public ::testing::WithParamInterface<AnswerCase>
{
};
} // namespace

// Enter, Space or a click on はい go on; Escape, or the focus moved to いいえ
// and pressed, start the chapter as usual and let the place go.
TEST_P(QuestionKeys, AnswerTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(stopAtThenReopen(16));
    lookAtTheQuestion();
    ResumeDialog& asked = *question();
    EXPECT_EQ(asked.focusWidget(), &asked.yesButton());
    GetParam().answer(asked);
    ASSERT_TRUE(asked.isUnloaded()) << "the question is still open";
    ASSERT_TRUE(runUntilWaiting());
    if (GetParam().goOn) {
        EXPECT_EQ(line(), 16);
        ASSERT_TRUE(placeOnDisk());
        EXPECT_EQ(placeOnDisk()->line, 16);
    } else {
        EXPECT_EQ(line(), 4) << "the chapter from its start";
        EXPECT_EQ(window->runner().scene().main().image().pixel(300, 200), kBack1);
        ASSERT_TRUE(placeOnDisk());
        EXPECT_EQ(placeOnDisk()->line, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionKeys,
    ::testing::Values(
        AnswerCase{"Enter", [](ResumeDialog& d) { pressKey(d, Qt::Key_Return); }, true},
        AnswerCase{"KeypadEnter",
                   [](ResumeDialog& d) { pressKey(d, Qt::Key_Enter, Qt::KeypadModifier); }, true},
        AnswerCase{"Space", [](ResumeDialog& d) { pressKey(d, Qt::Key_Space); }, true},
        AnswerCase{"ClickOnYes", [](ResumeDialog& d) { click(d.yesButton()); }, true},
        AnswerCase{"Escape", [](ResumeDialog& d) { pressKey(d, Qt::Key_Escape); }, false},
        AnswerCase{"ClickOnNo", [](ResumeDialog& d) { click(d.noButton()); }, false},
        AnswerCase{"TabThenEnter",
                   [](ResumeDialog& d) {
                       pressKey(d, Qt::Key_Tab);
                       pressKey(d, Qt::Key_Return);
                   },
                   false},
        AnswerCase{"RightThenSpace",
                   [](ResumeDialog& d) {
                       pressKey(d, Qt::Key_Right);
                       pressKey(d, Qt::Key_Space);
                   },
                   false}),
    CaseName());

// Right after "no" nothing is kept: a stop before the first page waits
// starts the chapter afresh next time too.
TEST_F(ResumeTest, NoLetsThePlaceGoAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(stopAtThenReopen(15));
    lookAtTheQuestion();
    pressKey(*question(), Qt::Key_Escape);
    EXPECT_FALSE(placeOnDisk());
}

// An Enter held down from the title, or one that comes with the dialog,
// answers nothing.
TEST_F(ResumeTest, AnEnterMeantForWhatOpenedTheWindowIsNoAnswer)
{
    ASSERT_NO_FATAL_FAILURE(stopAtThenReopen(15));
    pressKey(*question(), Qt::Key_Return);
    ASSERT_TRUE(question());
    lookAtTheQuestion();
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&question()->yesButton(), &held);
    ASSERT_TRUE(question());
    pressKey(*question(), Qt::Key_Return);
    EXPECT_FALSE(question());
}

// Closing the game window while it asks keeps the place, and asks again
// next time.
TEST_F(ResumeTest, ClosingTheWindowAtTheQuestionKeepsThePlace)
{
    ASSERT_NO_FATAL_FAILURE(stopAtThenReopen(15));
    ResumeDialog* asked = question();
    window->close();
    EXPECT_TRUE(asked->isUnloaded());
    fixture.host().runFor(5000);
    EXPECT_EQ(window->runner().currentLine(), 0) << "nothing was read";
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->line, 15);
    newRun();
    openChosen(1);
    EXPECT_TRUE(runUntilAsked());
}

// A window on another chapter asks nothing and reads as usual; its first
// page that waits is the place from then on.
TEST_F(ResumeTest, AnotherChapterIsReadAsUsual)
{
    fixture.writeScenario(2, pages(2));
    openChosen(1);
    ASSERT_TRUE(readTo(15));
    window->unload();
    newRun();
    openChosen(2);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(line(), 1);
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->chapter, 2);
}

namespace {
struct ChangeCase
{
    const char* name;
    std::function<QStringList(QStringList)> change;
    bool stillFits;
};
class ChangedFile : public ResumeTest, public ::testing::WithParamInterface<ChangeCase>
{
};
} // namespace

// A file changed before the place (or at it) no longer fits: the place is
// let go with a short message, nothing of it is applied, and the chapter
// starts as the chapter select set it. A change after it leaves it as it was.
TEST_P(ChangedFile, DropsThePlaceBeforeAnythingIsApplied)
{
    openChosen(1);
    ASSERT_TRUE(readTo(16));
    window->unload();
    fixture.writeScenario(1, GetParam().change(chapterOne()));
    fixture.store(kKeyName, QStringLiteral("別人"));
    newRun();
    openChosen(1);
    const GameState opened = fixture.state();
    if (GetParam().stillFits) {
        EXPECT_TRUE(runUntilAsked());
        return;
    }
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(fixture.host().messageBoxes(), QStringList{ResumeOffer::kChangedText});
    EXPECT_FALSE(question());
    EXPECT_EQ(fixture.state().CharaName, opened.CharaName) << "nothing of the place applied";
    EXPECT_EQ(fixture.state().ReplayMode, 1);
    EXPECT_LE(line(), 5) << "the chapter from its start";
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->line, line()) << "the new place only";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedFile,
    ::testing::Values(ChangeCase{"ALineBeforeEdited",
                                 [](QStringList lines) {
                                     lines[3] = QStringLiteral("8 1 ,はじめの頁を直した");
                                     return lines;
                                 },
                                 false},
                      ChangeCase{"ALineInsertedAtTheStart",
                                 [](QStringList lines) {
                                     lines.prepend(QStringLiteral("; a comment"));
                                     return lines;
                                 },
                                 false},
                      ChangeCase{"CutBeforeThePlace",
                                 [](QStringList lines) { return lines.mid(0, 12); }, false},
                      ChangeCase{"ThePlaceNoLongerWaits",
                                 [](QStringList lines) {
                                     lines[15][0] = QLatin1Char('9');
                                     return lines;
                                 },
                                 false},
                      ChangeCase{"PagesAddedAfterThePlace",
                                 [](QStringList lines) {
                                     lines << QStringLiteral("8 1 ,追加の頁");
                                     return lines;
                                 },
                                 true}),
    CaseName());
