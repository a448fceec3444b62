// Going on from where the reader stopped, and skipping only what has been
// read, on simulated time: the place kept after each kind of stop, the
// question as the game window opens on its chapter, the window brought to
// the page with the state kept there, a changed file dropping the place, and
// skipping that stops at the first page never read, across runs.

#include "platform/display/surface_view.h"
#include "platform/host/timer.h"
#include "runner_fixture.h"
#include "screens/actions/press_guard.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/resume_offer.h"
#include "screens/windows/resume_dialog.h"
#include "state/reading_record.h"
#include "state/reading_settings.h"
#include "support/case_name.h"
#include "support/window_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

constexpr QRgb kBack1 = qRgb(30, 144, 90);
constexpr QRgb kBack2 = qRgb(200, 40, 40);

// Chapter 1: a cast set, a background, sprites, an overlaid event picture,
// the chapter title and the name prompt before its pages, a wait and a
// passing page, then six more pages.
QStringList chapterOne()
{
    QStringList lines{
        QStringLiteral("B 1,2,3"),                  // 1
        QStringLiteral("3 1"),                      // 2
        QStringLiteral("5 1"),                      // 3
        QStringLiteral("8 1 ,はじめの頁"),          // 4: page 1
        QStringLiteral("4 -1"),                     // 5
        QStringLiteral("6 -2"),                     // 6
        QStringLiteral("D"),                        // 7
        QStringLiteral("C"),                        // 8
        QStringLiteral("8 2 ＠,「＠です」,二行目"), // 9: page 2
        QStringLiteral("E"),                        // 10
        QStringLiteral("7 3"),                      // 11
        QStringLiteral("0 3"),                      // 12
        QStringLiteral("9 3 語り手,流れる頁"),      // 13: page 3, passing
        QStringLiteral("3 2"),                      // 14
        QStringLiteral("8 1 ,おわりの頁"),          // 15: page 4
    };
    for (int page = 5; page <= 10; ++page) // lines 16 to 21
        lines << QStringLiteral("8 2 ,%1枚目の頁").arg(page);
    return lines;
}

QStringList pages(int count, const QString& text = QStringLiteral("頁%1"))
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 ,") + text.arg(page);
    return lines;
}

class ResumeTest : public RunnerTest
{
protected:
    ResumeTest()
    {
        fixture.state().TransparentColor = kColourKey;
        fixture.writeScenario(1, chapterOne());
        fixture.writePicture(QStringLiteral("back01"), {600, 400}, kBack1);
        fixture.writePicture(QStringLiteral("back02"), {600, 400}, kBack2);
        fixture.writePicture(QStringLiteral("pibent01"),
                             keyedPicture({600, 400}, {300, 20, 200, 60}, Qt::yellow));
        for (int code = 1; code <= 3; ++code)
            fixture.writePicture(QStringLiteral("ak0%1").arg(code),
                                 keyedPicture({200, 400}, {40, 100 + 20 * code, 120, 200},
                                              QColor::fromHsv(code * 100, 200, 200)));
        newRun();
    }

    ~ResumeTest() override
    {
        if (window && !window->isUnloaded())
            window->unload();
    }

    QString recordPath() { return fixture.store().pathBeside(kApplication, kReadingRecordSuffix); }

    // A new run of the program: the record as the disk has it.
    void newRun()
    {
        if (window && !window->isUnloaded())
            window->unload();
        record = std::make_unique<ReadingRecord>(recordPath());
        record->setProblemHandler([this](const QString& message) { told << message; });
        context.record = record.get();
    }

    // What a new run would find, with the window still open: what a kill,
    // a crash or the end of the session leaves.
    std::optional<ReadingPlace> placeOnDisk() { return ReadingRecord(recordPath()).place(); }

    // The window opened as the chapter select opens it: the stored settings,
    // a replay.
    void openChosen(qint16 chapter)
    {
        LoadSettings(fixture.state(), fixture.store());
        fixture.state().ReplayMode = 1;
        fixture.state().CurrentChapter = chapter;
        open();
    }
    // A new game, as the title screen opens it.
    void openNewGame()
    {
        ResetGameState(fixture.state());
        open();
    }

    ResumeDialog* question() { return qobject_cast<ResumeDialog*>(fixture.host().topModal()); }
    bool runUntilAsked()
    {
        return fixture.host().runUntil([this] { return question() != nullptr; }, 10'000);
    }
    // Past the moment right after the dialog appears, when Enter is not taken.
    void lookAtTheQuestion() { fixture.host().runFor(PressGuard::kGuardMs); }

    // One run reads chapter 1 to the page on the line and ends there; the
    // next opens the chapter as the chapter select does, and is asked.
    void stopAtThenReopen(int pageLine)
    {
        openChosen(1);
        ASSERT_TRUE(readTo(pageLine));
        window->unload();
        newRun();
        openChosen(1);
        ASSERT_TRUE(runUntilAsked());
    }

    int line() const { return window->runner().currentLine(); }
    ReadingPace pace() const { return window->runner().pace(); }
    // Enter at each waiting page until the page on the line waits.
    bool readTo(int pageLine)
    {
        for (int turns = 0; turns < 100; ++turns) {
            if (!runUntilWaiting())
                return false;
            if (line() == pageLine)
                return true;
            pressKey(*window, Qt::Key_Return);
        }
        return false;
    }

    std::unique_ptr<ReadingRecord> record;
    QStringList told;
};

} // namespace

// --- the place kept -------------------------------------------------------------

namespace {
class StopTest : public ResumeTest
{
public:
    GameWindow& theWindow() { return *window; }
    void press() { pressKey(*window, Qt::Key_Return); }
    void run(qint64 ms) { fixture.host().runFor(ms); }
    bool typing() const { return window->runner().messages().isTyping(); }
};
struct StopCase
{
    const char* name;
    // Done to the window with the page on line 16 waiting.
    std::function<void(StopTest&)> stop;
    int keptLine;
};
class KeptPlace : public StopTest, public ::testing::WithParamInterface<StopCase>
{
};
} // namespace

// The place is on disk as soon as a page waits: closing the window keeps it,
// the program ended from outside (nothing more runs: the session's end,
// SIGTERM, kill -9) finds it there, and a kill while the next page is typed
// loses only that page.
TEST_P(KeptPlace, IsThePageThatWaitedLast)
{
    fixture.state().MessageSpeed = 1;
    openChosen(1);
    ASSERT_TRUE(readTo(16));
    GetParam().stop(*this);
    const std::optional<ReadingPlace> kept = placeOnDisk();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->chapter, 1);
    EXPECT_EQ(kept->line, GetParam().keptLine);
    EXPECT_EQ(kept->name, QStringLiteral("ユウ")) << "the name typed into the dialog";
    EXPECT_EQ(kept->speed, 1);
    EXPECT_EQ(kept->replay, 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stops, KeptPlace,
                         ::testing::Values(StopCase{"WindowClosed",
                                                    [](StopTest& stop) {
                                                        stop.theWindow().close();
                                                        EXPECT_TRUE(stop.theWindow().isUnloaded());
                                                    },
                                                    16},
                                           StopCase{"ProgramEnded", [](StopTest&) {}, 16},
                                           StopCase{"KilledWhileTheNextPageIsTyped",
                                                    [](StopTest& stop) {
                                                        stop.press();
                                                        stop.run(300);
                                                        EXPECT_TRUE(stop.typing());
                                                    },
                                                    16},
                                           StopCase{"KilledOnceTheNextPageWaits",
                                                    [](StopTest& stop) {
                                                        stop.press();
                                                        stop.run(10'000);
                                                        EXPECT_FALSE(stop.typing());
                                                    },
                                                    17}),
                         CaseName());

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

// The end of a chapter keeps no place: its progress is stored then.
TEST_F(ResumeTest, TheEndOfAChapterKeepsNoPlace)
{
    fixture.store(kKeyChapter, QStringLiteral("4"));
    openChosen(1);
    pressEnterOnPages = true;
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->isUnloaded(); }));
    EXPECT_FALSE(placeOnDisk()) << "a replay of an earlier chapter, closed at its end";

    fixture.writeScenario(2, pages(3));
    fixture.store(kKeyChapter, QStringLiteral("1"));
    newRun();
    openChosen(1);
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->runner().tm_Next().isEnabled(); }));
    pressEnterOnPages = false;
    EXPECT_FALSE(placeOnDisk()) << "between two chapters";
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->chapter, 2);
}

// --- skipping only what has been read -------------------------------------------

namespace {
struct SkipCase
{
    const char* name;
    std::function<void(GameWindow&)> skip;
    bool skipUnreadSetting;
    int stopsAt; // the line of the page that waits once skipping is over
};
class SkipRead : public ResumeTest, public ::testing::WithParamInterface<SkipCase>
{
};
} // namespace

// Ten pages read in one run; in the next, from the first page, Ctrl held and
// Tab pass those and stop at the first page never read, which is typed at
// the reader's speed and waits; Shift and Tab, and Ctrl or Tab with
// Skip_unread set, run on to the name dialog.
TEST_P(SkipRead, StopsAtTheFirstUnreadPageAcrossARestart)
{
    fixture.state().MessageSpeed = 1;
    QStringList prologue = pages(30);
    prologue << QStringLiteral("C") << pages(1, QStringLiteral("名前のあと%1"));
    fixture.writeScenario(0, prologue);
    onName = [](NameEntryDialog& dialog) { click(dialog.Command2()); };
    openNewGame();
    ASSERT_TRUE(readTo(10));
    window->unload();
    if (GetParam().skipUnreadSetting) {
        ASSERT_TRUE(fixture.store()
                        .writeSettings(kApplication, kReadingSection,
                                       {{kKeySkipUnread, QStringLiteral("1")}})
                        .ok());
    }

    newRun();
    openNewGame();
    ASSERT_TRUE(runUntilAsked());
    lookAtTheQuestion();
    pressKey(*question(), Qt::Key_Escape);
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(line(), 1);
    GetParam().skip(*window);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return line() > 1 && pace() == ReadingPace::Normal && waiting(); }, 30'000));
    EXPECT_EQ(line(), GetParam().stopsAt);
    fixture.host().runFor(30'000);
    EXPECT_EQ(line(), GetParam().stopsAt) << "nothing moves on by itself";
    EXPECT_TRUE(waiting());
}

INSTANTIATE_TEST_SUITE_P(
    Skips, SkipRead,
    ::testing::Values(
        SkipCase{"CtrlHeld", [](GameWindow& w) { holdKey(w, Qt::Key_Control); }, false, 11},
        SkipCase{"Tab", [](GameWindow& w) { pressKey(w, Qt::Key_Tab); }, false, 11},
        SkipCase{"ShiftTab", [](GameWindow& w) { pressKey(w, Qt::Key_Backtab, Qt::ShiftModifier); },
                 false, 32},
        SkipCase{"CtrlHeldWithSkipUnread", [](GameWindow& w) { holdKey(w, Qt::Key_Control); }, true,
                 32},
        SkipCase{"TabWithSkipUnread", [](GameWindow& w) { pressKey(w, Qt::Key_Tab); }, true, 32}),
    CaseName());

// The scenario changed since its pages were read. Three pages read; then
// lines put into the chapter; a new game (the kept place let go, as the file
// no longer fits it) and, from its first page, Ctrl held: skipping stops at
// the first page that stands where no page read stood with all the lines
// before it as they were. In the same run of the program and in a new one.
namespace {

struct EditCase
{
    const char* name;
    std::function<QStringList(QStringList)> edit;
    bool newRun;
    int stopsAt;
};

class EditedChapter : public ResumeTest, public ::testing::WithParamInterface<EditCase>
{
};

} // namespace

TEST_P(EditedChapter, SkippingPassesOnlyPagesReadOnTheLinesAsTheyAreNow)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(10));
    openNewGame();
    ASSERT_TRUE(readTo(3));
    window->unload();
    fixture.writeScenario(0, GetParam().edit(pages(10)));
    if (GetParam().newRun)
        newRun();

    openNewGame();
    // Asked to go on only where the place still fits; asked, the reader starts afresh.
    ASSERT_TRUE(fixture.host().runUntil([this] { return question() || waiting(); }, 10'000));
    if (question()) {
        lookAtTheQuestion();
        pressKey(*question(), Qt::Key_Escape);
    }
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(line(), 1);
    holdKey(*window, Qt::Key_Control);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return line() > 1 && pace() == ReadingPace::Normal && waiting(); }, 30'000));
    EXPECT_EQ(line(), GetParam().stopsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedChapter,
    ::testing::Values(EditCase{"TwoPagesPutFirst",
                               [](const QStringList& lines) {
                                   return pages(2, QStringLiteral("新しい頁%1")) + lines;
                               },
                               false, 2},
                      EditCase{"TwoPagesPutFirstInANewRun",
                               [](const QStringList& lines) {
                                   return pages(2, QStringLiteral("新しい頁%1")) + lines;
                               },
                               true, 2},
                      EditCase{"APageReadRewritten",
                               [](QStringList lines) {
                                   lines[1] = QStringLiteral("8 1 ,書き直した頁");
                                   return lines;
                               },
                               false, 2},
                      EditCase{"LinesAfterThePagesRead",
                               [](QStringList lines) {
                                   lines.insert(5, QStringLiteral("8 1 ,あとから足した頁"));
                                   return lines;
                               },
                               true, 4}),
    CaseName());

// Pages that only went by while skipping unread ones are not read: in the
// next run Ctrl stops at the first of them.
TEST_F(ResumeTest, PagesSkippedUnreadStayUnread)
{
    fixture.writeScenario(0, pages(20));
    openNewGame();
    ASSERT_TRUE(readTo(3));
    pressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(fixture.host().runUntil([this] { return line() == 15; }, 10'000));
    pressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(runUntilWaiting());
    const int stoppedAt = line();
    window->unload();
    ASSERT_TRUE(placeOnDisk());
    EXPECT_EQ(placeOnDisk()->line, stoppedAt) << "the place follows skipping";

    newRun();
    for (int line = 1; line <= 20; ++line)
        EXPECT_EQ(record->isRead(0, line), line <= 3 || line == stoppedAt) << "line " << line;
    openNewGame();
    ASSERT_TRUE(runUntilAsked());
    lookAtTheQuestion();
    pressKey(*question(), Qt::Key_Escape);
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Tab);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return line() > 1 && pace() == ReadingPace::Normal && waiting(); }, 10'000));
    EXPECT_EQ(line(), 4);
}

// Skipping asked for while a page never read is being typed does not start:
// the page types on at the reader's speed. Once it waits it is read, and
// the next press skips on from it.
TEST_F(ResumeTest, SkippingDoesNotStartOnAPageTypedForTheFirstTime)
{
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, pages(5, QStringLiteral("頁%1の文はここまで続きます")));
    openNewGame();
    fixture.host().runUntil([this] { return window->runner().messages().isTyping(); });
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(pace(), ReadingPace::Normal);
    EXPECT_TRUE(window->runner().messages().isTyping());
    EXPECT_FALSE(window->reader().skip().isSkipping());
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Tab);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return pace() == ReadingPace::Normal && line() == 2; }, 10'000));
    EXPECT_TRUE(window->runner().messages().isTyping()) << "page 2 is typed as usual";
}
