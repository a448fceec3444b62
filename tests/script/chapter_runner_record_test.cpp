// The runner and the reader's record, on simulated time: the place kept after
// each kind of stop, the end of a chapter keeping none, and skipping that
// stops at the first page never read, across runs and after the chapter
// changed.

#include "record_fixture.h"

using namespace lumieno;
using namespace lumieno::testing;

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
