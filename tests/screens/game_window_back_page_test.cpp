// Going back to a page read, on simulated time: back one page and back ten,
// each to the very pixels, surfaces and game state of its first reading;
// across a chapter's start; from every state of reading; reading on from
// there as the first time; from the backlog; the stored progress and the
// kept place; a chapter file written since; pages not kept whole.

#include "script/record_fixture.h"

#include "platform/host/message_box.h"
#include "screens/reader/reader_menu.h"
#include "screens/widgets/backlog_view.h"
#include "screens/widgets/menu_button.h"
#include "screens/widgets/menu_view.h"
#include "screens/widgets/screen_assets.h"

#include <QAccessible>
#include <QTest>
#include <map>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

constexpr QRgb kEvent = qRgb(250, 220, 0);

// Chapter 1: two cast sets, sprites placed plain and mirrored, an overlaid
// and a plain event picture, the chapter title shown and hidden, the name
// dialog, a sound that plays on and one waited for, timed waits, a passing
// page under a waiting one and a cleared screen, among twelve pages that
// wait (lines 4, 9, 16, 20, 22, 25, 29, 31, 33, 35, 37 and 39).
QStringList backChapter()
{
    return {
        QStringLiteral("B 1,2,3"),                  // 1
        QStringLiteral("3 1"),                      // 2
        QStringLiteral("5 1"),                      // 3
        QStringLiteral("8 1 ,頁1"),                 // 4
        QStringLiteral("4 -1"),                     // 5
        QStringLiteral("6 -2"),                     // 6
        QStringLiteral("D"),                        // 7
        QStringLiteral("C"),                        // 8
        QStringLiteral("8 2 ＠,「＠です」,二行目"), // 9
        QStringLiteral("E"),                        // 10
        QStringLiteral("2 on.wav"),                 // 11
        QStringLiteral("7 3"),                      // 12
        QStringLiteral("0 3"),                      // 13
        QStringLiteral("9 3 語り手,流れる頁"),      // 14
        QStringLiteral("3 2"),                      // 15
        QStringLiteral("8 1 ,頁3"),                 // 16
        QStringLiteral("B 3,1"),                    // 17
        QStringLiteral("6 1"),                      // 18
        QStringLiteral("1 wait.wav"),               // 19
        QStringLiteral("8 2 ,頁4"),                 // 20
        QStringLiteral("4 1"),                      // 21
        QStringLiteral("8 1 ,頁5"),                 // 22
        QStringLiteral("4 0"),                      // 23
        QStringLiteral("5 -3"),                     // 24
        QStringLiteral("8 3 ,頁6"),                 // 25
        QStringLiteral("A"),                        // 26
        QStringLiteral("3 1"),                      // 27
        QStringLiteral("5 2"),                      // 28
        QStringLiteral("8 1 ,頁7"),                 // 29
        QStringLiteral("D"),                        // 30
        QStringLiteral("8 2 ,頁8"),                 // 31
        QStringLiteral("7 0"),                      // 32
        QStringLiteral("8 1 ,頁9"),                 // 33
        QStringLiteral("6 0"),                      // 34
        QStringLiteral("8 2 ,頁10"),                // 35
        QStringLiteral("0 2"),                      // 36
        QStringLiteral("8 3 ,頁11"),                // 37
        QStringLiteral("5 0"),                      // 38
        QStringLiteral("8 1 ,頁12"),                // 39
    };
}
const std::vector<int> kPageLines{4, 9, 16, 20, 22, 25, 29, 31, 33, 35, 37, 39};

// A later chapter: its title and pages.
QStringList laterChapter(int chapter)
{
    return {QStringLiteral("D"), QStringLiteral("3 %1").arg(chapter % 2 + 1),
            QStringLiteral("8 1 ,%1章の頁1").arg(chapter),
            QStringLiteral("8 2 ,%1章の頁2").arg(chapter)};
}

// What the window shows of a page, and what it draws on unseen: every
// surface of the scene.
struct PageView
{
    WindowView window;
    QImage back;
    QImage work;
    QImage view;
    std::vector<QImage> chara;
};

using PageKey = std::pair<QString, int>; // the file and the page's line

class BackPageTest : public ResumeTest
{
protected:
    BackPageTest()
    {
        fixture.writeScenario(1, backChapter());
        for (int chapter = 2; chapter <= 3; ++chapter)
            fixture.writeScenario(chapter, laterChapter(chapter));
        fixture.writePicture(QStringLiteral("pibent01"),
                             keyedPicture({600, 400}, {300, 20, 200, 60}, kEvent));
        fixture.writeSound(QStringLiteral("on.wav"), 400);
        fixture.writeSound(QStringLiteral("wait.wav"), 700);
        fixture.state().SoundUse = 1;
        fixture.store(kKeySound, QStringLiteral("1"));
    }

    PageView pageView()
    {
        SceneCompositor& scene = window->runner().scene();
        PageView view{windowView(*window, fixture.state()),
                      scene.back().image(),
                      scene.work().image(),
                      scene.view().image(),
                      {}};
        for (int slot = 0; slot < 3; ++slot)
            view.chara.push_back(scene.chara(slot).image());
        return view;
    }
    static void expectSameView(const PageView& now, const PageView& first)
    {
        expectSameWindow(now.window, first.window);
        EXPECT_TRUE(now.back == first.back) << "back differs";
        EXPECT_TRUE(now.work == first.work) << "work differs";
        EXPECT_TRUE(now.view == first.view) << "view differs";
        for (size_t slot = 0; slot < first.chara.size(); ++slot)
            EXPECT_TRUE(now.chara[slot] == first.chara[slot]) << "chara(" << slot << ") differs";
    }
    PageKey pageOnScreen() const
    {
        return {window->runner().currentFile(), window->runner().currentLine()};
    }

    // Every page that waits, as it first stands whole, kept by its file
    // and line; and every page as it starts, with when.
    void followPages()
    {
        following = window->runner().listenToPages([this](const PageEvent& event) {
            if (event.moment == PageEvent::Moment::Started)
                started.push_back({now(), event.file, event.line});
            else if (event.waits && !seen.contains({event.file, event.line}))
                seen.emplace(PageKey{event.file, event.line}, pageView());
        });
    }

    // Chapter 1 read as the chapter select opens it, page by page, to the
    // page on its line (the name given on the way).
    void readChapterOneTo(int pageLine)
    {
        openChosen(1);
        followPages();
        ASSERT_TRUE(readTo(pageLine));
    }

    // Back one page, as Backspace asks; true once the window shows a page
    // that waits.
    bool backOnePage()
    {
        pressKey(*window, Qt::Key_Backspace);
        settle();
        return waiting();
    }

    struct Start
    {
        qint64 at;
        QString file;
        int line;
        bool operator==(const Start&) const = default;
    };
    std::map<PageKey, PageView> seen;
    std::vector<Start> started;
    Listening following;
};

// The starts and the sounds from a moment on, timed from it.
std::vector<std::pair<qint64, QString>> timedFrom(qint64 from, const auto& starts,
                                                  const std::vector<SimHost::Sound>& sounds)
{
    std::vector<std::pair<qint64, QString>> timed;
    for (const auto& start : starts) {
        if (start.at >= from)
            timed.emplace_back(start.at - from, start.file + QStringLiteral(":%1").arg(start.line));
    }
    for (const SimHost::Sound& sound : sounds) {
        if (sound.at >= from)
            timed.emplace_back(sound.at - from, sound.path.section(u'/', -1));
    }
    std::sort(timed.begin(), timed.end());
    return timed;
}

} // namespace

// --- back, page by page ------------------------------------------------------------

// From the twelfth page, back one page at a time to the first: each page is
// as it stood when it was first read, to the pixel, every surface and the
// game state alike (the cast set it had, the name before it was given),
// and nothing plays or asks on the way.
TEST_F(BackPageTest, EachPageBackIsThePageAsFirstRead)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(39));
    ASSERT_EQ(seen.size(), kPageLines.size());
    const size_t sounds = fixture.host().sounds().size();
    for (auto line = kPageLines.rbegin() + 1; line != kPageLines.rend(); ++line) {
        ASSERT_TRUE(backOnePage()) << "back to line " << *line;
        ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), *line}));
        SCOPED_TRACE(*line);
        expectSameView(pageView(), seen.at(pageOnScreen()));
        EXPECT_EQ(fixture.host().topModal(), nullptr) << "nothing is asked";
    }
    EXPECT_EQ(fixture.host().sounds().size(), sounds) << "going back plays nothing";
    // The first page has none before it in this window.
    EXPECT_FALSE(window->reader().actions().isEnabled(ReaderAction::BackPage));
    pressKey(*window, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 4}));
}

// --- where reading stands --------------------------------------------------------

namespace {

struct StandCase
{
    const char* name;
    int from; // the page that waits first
    // Where reading stands once Enter moved on from it (none: at the page).
    std::function<bool(ChapterRunner&)> stands;
    int back; // the page back one page brings
};

class BackFromWhereReadingStands : public BackPageTest,
                                   public ::testing::WithParamInterface<StandCase>
{
};

} // namespace

// Back one page is the page before the one that waits, and the page that
// stood last while none waits: a page being typed, a timed wait, a sound
// waited for, between two chapters.
TEST_P(BackFromWhereReadingStands, BringsThePageThatStoodLast)
{
    fixture.state().MessageSpeed = 1;
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(GetParam().from));
    if (const auto& stands = GetParam().stands) {
        pressKey(*window, Qt::Key_Return);
        ASSERT_TRUE(fixture.host().runUntil([&] { return stands(window->runner()); }, 10'000));
    }
    ASSERT_TRUE(window->reader().actions().isEnabled(ReaderAction::BackPage));
    ASSERT_TRUE(backOnePage());
    const PageKey back{QStringLiteral("dat/p01"), GetParam().back};
    ASSERT_EQ(pageOnScreen(), back);
    expectSameView(pageView(), seen.at(back));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackFromWhereReadingStands,
    ::testing::Values(
        StandCase{"AtAWaitingPage", 16, nullptr, 9},
        StandCase{"WhileAPageIsTyped", 20,
                  [](ChapterRunner& runner) {
                      return runner.pageState() == ChapterRunner::PageState::Typing;
                  },
                  20},
        StandCase{"InATimedWait", 9,
                  [](ChapterRunner& runner) { return runner.tm_Wait().isEnabled(); }, 9},
        StandCase{"WhileASoundIsWaitedFor", 16,
                  [](ChapterRunner& runner) { return runner.currentLine() == 19; }, 16},
        StandCase{"BetweenChapters", 39,
                  [](ChapterRunner& runner) { return runner.tm_Next().isEnabled(); }, 39}),
    CaseName());

// The ending panel goes with the epilogue's last page gone back to.
TEST_F(BackPageTest, FromTheEndingPanelToTheLastPage)
{
    fixture.writeScenario(5, laterChapter(5));
    openChosen(5);
    followPages();
    ASSERT_TRUE(readTo(4));
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return !window->pic_end().isHidden(); }));
    ASSERT_TRUE(backOnePage());
    EXPECT_TRUE(window->pic_end().isHidden());
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p05"), 4}));
    expectSameView(pageView(), seen.at(pageOnScreen()));
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("5"));
}

// Nothing goes back while the window is busy with something else: the name
// dialog open over it, or the first page not yet there.
TEST_F(BackPageTest, NotWhileADialogIsOpenOrBeforeAnyPage)
{
    openChosen(1);
    EXPECT_FALSE(window->reader().actions().isEnabled(ReaderAction::BackPage));
    bool asked = false;
    onName = [&](NameEntryDialog&) { asked = true; };
    ASSERT_TRUE(fixture.host().runUntil([&] {
        if (waiting())
            pressKey(*window, Qt::Key_Return);
        return asked;
    }));
    EXPECT_FALSE(window->reader().actions().isEnabled(ReaderAction::BackPage));
    EXPECT_FALSE(window->canGoBackTo(0));
    EXPECT_TRUE(window->openDialog() != nullptr);
}

// A window started afresh (the author's window on a scenario saved) keeps
// no page of the reading before to go back to.
TEST_F(BackPageTest, AWindowStartedAfreshKeepsNoPageToGoBackTo)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(16));
    ASSERT_EQ(window->pagesRead().size(), 3);
    window->restart();
    EXPECT_TRUE(window->pagesRead().isEmpty());
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(window->pagesRead().size(), 1);
    EXPECT_FALSE(window->reader().actions().isEnabled(ReaderAction::BackPage));
}

// --- across chapters, progress and the kept place ---------------------------------

// Back over the start of two chapters: the last page of chapter 1 is as it
// was, the stored progress stays where reading had taken it, and the kept
// place is the page on screen. Read on from there, the replay goes on past
// the end of chapter 1 as it did (it closes on an earlier chapter otherwise)
// and its end stores no less progress.
TEST_F(BackPageTest, AcrossChapterStartsProgressStaysAndThePlaceFollows)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(39));
    pressEnterOnPages = true;
    ASSERT_TRUE(fixture.host().runUntil([this] {
        return pageOnScreen() == PageKey{QStringLiteral("dat/p03"), 3} && waiting();
    }));
    pressEnterOnPages = false;
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("3"));
    for (const PageKey& page :
         {PageKey{QStringLiteral("dat/p02"), 4}, PageKey{QStringLiteral("dat/p02"), 3},
          PageKey{QStringLiteral("dat/p01"), 39}}) {
        ASSERT_TRUE(backOnePage());
        ASSERT_EQ(pageOnScreen(), page);
        expectSameView(pageView(), seen.at(page));
        ASSERT_TRUE(placeOnDisk());
        EXPECT_EQ(placeOnDisk()->chapter, page.first == QStringLiteral("dat/p01") ? 1 : 2);
        EXPECT_EQ(placeOnDisk()->line, page.second);
    }
    EXPECT_EQ(fixture.state().CurrentChapter, 1);
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("3")) << "going back stores nothing";
    // The place is the one kept when the page was first read.
    ASSERT_EQ(placeOnDisk()->digest.size(), ReadingPlace::kDigestBytes);

    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] {
        return pageOnScreen() == PageKey{QStringLiteral("dat/p02"), 3} && waiting();
    }));
    EXPECT_FALSE(window->isUnloaded());
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("3"));
    expectSameView(pageView(), seen.at(pageOnScreen()));
}

// The kept place after going back is the one reading kept there the first
// time: the same line and digest, the same name and settings.
TEST_F(BackPageTest, TheKeptPlaceIsTheOneOfTheFirstReading)
{
    openChosen(1);
    std::map<int, ReadingPlace> places;
    following = window->runner().listenToPages([&](const PageEvent& event) {
        if (event.moment == PageEvent::Moment::TypedOut && event.waits && placeOnDisk())
            places.emplace(event.line, *placeOnDisk());
    });
    ASSERT_TRUE(readTo(25));
    for (int line : {22, 20, 16, 9}) {
        ASSERT_TRUE(backOnePage());
        ASSERT_TRUE(placeOnDisk());
        EXPECT_EQ(*placeOnDisk(), places.at(line)) << line;
    }
}

// --- reading on from a page gone back to -------------------------------------------

// Back ten pages to the second, then read on: the same pages start at the
// same times after Enter as the first time, typed at the reader's speed,
// the same sounds play, the timed waits wait as long, each page stands as it
// did, and the name is asked again where it was (the page before it).
TEST_F(BackPageTest, ReadingOnReadsAsTheFirstTime)
{
    fixture.state().MessageSpeed = 1;
    openChosen(1);
    followPages();
    int asked = 0;
    onName = [&](NameEntryDialog& dialog) {
        ++asked;
        fixture.host().at(now() + PressGuard::kGuardMs + 100, [&dialog] {
            dialog.Text1().setText(QStringLiteral("ユウ"));
            click(dialog.Command2());
        });
    };
    ASSERT_TRUE(readTo(4));
    const qint64 firstEnter = now();
    ASSERT_TRUE(readTo(39));
    const auto first = timedFrom(firstEnter, started, fixture.host().sounds());
    ASSERT_EQ(asked, 1);
    ASSERT_GT(first.size(), 12u);

    for (int step = 0; step < 11; ++step)
        ASSERT_TRUE(backOnePage());
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 4}));
    followPages();
    answeringName = nullptr;
    const qint64 againEnter = now();
    const std::map<PageKey, PageView> firstViews = seen;
    seen.clear();
    ASSERT_TRUE(readTo(39));
    EXPECT_EQ(timedFrom(againEnter, started, fixture.host().sounds()), first);
    EXPECT_EQ(asked, 2) << "the name is asked again where it was";
    for (const auto& [page, view] : seen) {
        SCOPED_TRACE(page.second);
        expectSameView(view, firstViews.at(page));
    }
}

// Pages gone back over were read: skipping the pages read passes them, and
// stops at the first page never read.
TEST_F(BackPageTest, SkippingPassesThePagesGoneBackOver)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(39));
    for (int step = 0; step < 6; ++step)
        ASSERT_TRUE(backOnePage());
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 25}));
    pressKey(*window, Qt::Key_Tab);
    ASSERT_TRUE(fixture.host().runUntil(
        [this] { return pace() == ReadingPace::Normal && waiting(); }, 10'000));
    EXPECT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p02"), 3}))
        << "chapter 2 was never read";
}

// --- from the backlog -------------------------------------------------------------

namespace {

class BackFromTheBacklog : public BackPageTest
{
protected:
    BacklogView& backlog() const { return window->reader().backlog(); }
    // The log's indexes of the pages marked.
    std::vector<qsizetype> marked() const
    {
        std::vector<qsizetype> pages;
        for (qsizetype page = 0; page < window->runner().messages().pageLog().size(); ++page) {
            if (backlog().isReturnable(page))
                pages.push_back(page);
        }
        return pages;
    }
    QString selectedText() const
    {
        return pageText(window->runner().messages().pageLog().at(backlog().selectedPage()));
    }
};

} // namespace

// The backlog marks the pages read that the window can go back to (not the
// passing page, not the page on screen), selects the newest of them, and a
// screen reader hears which; Shift and Tab move the selection back and
// Enter goes back to it, ten pages at once; the backlog then ends there.
TEST_F(BackFromTheBacklog, EnterGoesBackToThePageSelected)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(39));
    pressKey(*window, Qt::Key_PageUp);
    ASSERT_TRUE(backlog().isOpen());
    // Twelve waiting pages and the passing one: eleven marked.
    ASSERT_EQ(window->runner().messages().pageLog().size(), 13);
    EXPECT_EQ(marked(), (std::vector<qsizetype>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(backlog().selectedPage(), 11);
    EXPECT_EQ(selectedText(), QStringLiteral("頁11"));
    const QString heard =
        QAccessible::queryAccessibleInterface(&backlog())->text(QAccessible::Description);
    EXPECT_TRUE(heard.contains(QStringLiteral("頁11"))) << heard.toStdString();
    EXPECT_TRUE(heard.contains(QStringLiteral("戻ります"))) << heard.toStdString();

    for (int step = 0; step < 9; ++step)
        pressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(selectedText(), QStringLiteral("ユウ\n「ユウです」\n二行目"));
    pressKey(*window, Qt::Key_Tab);
    pressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
    pressKey(*window, Qt::Key_Return);
    settle();
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 9}));
    expectSameView(pageView(), seen.at(pageOnScreen()));
    EXPECT_FALSE(backlog().isOpen());
    EXPECT_EQ(window->runner().messages().pageLog().size(), 2);
    pressKey(*window, Qt::Key_PageUp);
    EXPECT_EQ(marked(), std::vector<qsizetype>{0});
}

// A click on a marked page goes back to it; the pointer over one selects
// it; a click elsewhere does nothing.
TEST_F(BackFromTheBacklog, AClickOnAMarkedPageGoesBackToIt)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(25));
    pressKey(*window, Qt::Key_PageUp);
    ASSERT_TRUE(backlog().isOpen());
    const auto pointAtRow = [this](const QString& text) {
        for (const BacklogView::Row& row : backlog().rows()) {
            if (row.text == text)
                return QPoint(100, row.top - backlog().scrollPosition() + 30 + 8);
        }
        return QPoint(-1, -1);
    };
    const QPoint page3 = pointAtRow(QStringLiteral("頁3"));
    ASSERT_GE(page3.y(), 0);
    QTest::mouseMove(&backlog(), page3);
    EXPECT_EQ(selectedText(), QStringLiteral("頁3"));
    // The passing page is no page to go back to.
    QTest::mouseClick(&backlog(), Qt::LeftButton, Qt::NoModifier,
                      pointAtRow(QStringLiteral("流れる頁")));
    settle();
    EXPECT_TRUE(backlog().isOpen());
    QTest::mouseClick(&backlog(), Qt::LeftButton, Qt::NoModifier, page3);
    settle();
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 16}));
    expectSameView(pageView(), seen.at(pageOnScreen()));
}

namespace {

struct ByNameCase
{
    const char* name;
    ReaderAction action;
};

class ActionsByName : public BackFromTheBacklog, public ::testing::WithParamInterface<ByNameCase>
{
};

} // namespace

// What a game controller asks by name of the window in front, press the
// focused or next page (its A), chooses the page selected in the backlog.
TEST_P(ActionsByName, ChooseThePageSelectedInTheBacklog)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(20));
    ASSERT_TRUE(window->reader().actions().trigger(ReaderAction::Backlog));
    ActionSet* actions = actionSetFor(*window, GetParam().action);
    ASSERT_EQ(actions, &window->reader().backlogActions());
    ASSERT_TRUE(actions->trigger(GetParam().action));
    settle();
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 16}));
    expectSameView(pageView(), seen.at(pageOnScreen()));
}

INSTANTIATE_TEST_SUITE_P(Table, ActionsByName,
                         ::testing::Values(ByNameCase{"PressFocused", ReaderAction::PressFocused},
                                           ByNameCase{"NextPage", ReaderAction::NextPage}),
                         CaseName());

// Marked pages show a small mark in the next-marker's blue, drawn at the
// right end of their first row.
TEST_F(BackFromTheBacklog, MarksAreDrawnBesideThePagesMarked)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(20));
    pressKey(*window, Qt::Key_PageUp);
    QImage drawn(backlog().size(), QImage::Format_RGB32);
    backlog().render(&drawn);
    const auto markedRow = [&](const QString& text) {
        for (const BacklogView::Row& row : backlog().rows()) {
            if (row.text != text)
                continue;
            const int y = row.top - backlog().scrollPosition() + 30 + 8;
            for (int x = drawn.width() - 40; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == kMarkerColour)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(markedRow(QStringLiteral("頁3")));
    EXPECT_FALSE(markedRow(QStringLiteral("流れる頁")));
    EXPECT_FALSE(markedRow(QStringLiteral("頁4"))) << "the page on screen";
}

// --- from the reader's menu -------------------------------------------------------

// The menu's 前のページ, in its row 戻る, closes the menu and brings the page
// before as Backspace does; the page then waits, held by nothing.
TEST_F(BackPageTest, TheMenusEntryClosesItAndGoesBack)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(16));
    click(window->main(), Qt::RightButton);
    ReaderMenu& menu = window->reader().menu();
    ASSERT_TRUE(menu.isOpen());
    const int entry = menu.indexOf(ReaderAction::BackPage);
    ASSERT_GE(entry, 0);
    MenuButton& back = menu.view().button(entry);
    EXPECT_EQ(back.text(), QStringLiteral("前のページ"));
    ASSERT_TRUE(back.isEnabled());
    click(back);
    EXPECT_FALSE(menu.isOpen());
    settle();
    ASSERT_TRUE(waiting());
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 9}));
    expectSameView(pageView(), seen.at(pageOnScreen()));
    EXPECT_FALSE(window->reader().menu().isOpen());
    EXPECT_EQ(window->runner().pageState(), ChapterRunner::PageState::Waiting);
}

// --- what cannot be drawn from what was kept ------------------------------------

// A chapter file written since its pages were read is no file to go back
// into: the reader is told, the page on screen stays, and the window goes
// back no further into that chapter.
TEST_F(BackPageTest, AChapterFileWrittenSinceIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(16));
    QStringList changed = backChapter();
    changed[3] = QStringLiteral("8 1 ,書き換えた頁1");
    fixture.writeScenario(1, changed);
    const PageView before = pageView();
    pressKey(*window, Qt::Key_Backspace);
    fixture.host().runUntil([this] { return !fixture.host().messageBoxes().isEmpty(); }, 1000);
    EXPECT_EQ(fixture.host().messageBoxes(), QStringList{GameWindow::kChangedText});
    settle();
    EXPECT_EQ(window->openDialog(), nullptr);
    EXPECT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 16}));
    expectSameView(pageView(), before);
    EXPECT_FALSE(window->reader().actions().isEnabled(ReaderAction::BackPage));
}

namespace {

struct UnkeptCase
{
    const char* name;
    QStringList before; // the lines before the page gone back to
};

class BackToAPageNotKeptWhole : public BackPageTest,
                                public ::testing::WithParamInterface<UnkeptCase>
{
};

// The line so many times, its %1 (if any) the count from 0.
QStringList repeated(const QString& line, int times)
{
    QStringList lines;
    for (int time = 0; time < times; ++time)
        lines << (line.contains(QLatin1String("%1")) ? line.arg(time) : line);
    return lines;
}

} // namespace

// A page whose text box had more pages typed over each other than are
// kept, or whose scene had more sprites pile up beside their columns, is
// brought back by reading its chapter to its line: the same pixels, the
// same backlog, and reading goes on from it.
TEST_P(BackToAPageNotKeptWhole, IsBroughtBackByReadingToItsLine)
{
    fixture.writePicture(CastFileName(4),
                         keyedPicture({300, 400}, {40, 100, 240, 200}, Qt::darkMagenta));
    const QStringList lines =
        QStringList{QStringLiteral("B 4,1"), QStringLiteral("3 1"), QStringLiteral("8 1 ,頁1")} +
        GetParam().before +
        QStringList{QStringLiteral("8 2 ,戻る頁"), QStringLiteral("5 1"),
                    QStringLiteral("8 3 ,次の頁")};
    fixture.writeScenario(1, lines);
    const int backLine = static_cast<int>(lines.size()) - 2;
    ASSERT_NO_FATAL_FAILURE(readChapterOneTo(static_cast<int>(lines.size())));
    ASSERT_FALSE(window->pagesRead().at(1).isWhole());
    QStringList logged;
    const PageLog& log = window->runner().messages().pageLog();
    for (qsizetype page = 0; page + 1 < log.size(); ++page)
        logged << pageText(log.at(page));

    ASSERT_TRUE(backOnePage());
    ASSERT_TRUE(fixture.host().runUntil([this] { return waiting(); }));
    ASSERT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), backLine}));
    expectSameView(pageView(), seen.at(pageOnScreen()));
    QStringList after;
    for (qsizetype page = 0; page < window->runner().messages().pageLog().size(); ++page)
        after << pageText(window->runner().messages().pageLog().at(page));
    EXPECT_EQ(after, logged);
    ASSERT_TRUE(backOnePage());
    EXPECT_EQ(pageOnScreen(), (PageKey{QStringLiteral("dat/p01"), 3}));
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(readTo(backLine));
    expectSameView(pageView(), seen.at(pageOnScreen()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackToAPageNotKeptWhole,
    ::testing::Values(UnkeptCase{"ManyPagesTypedOverEachOther",
                                 repeated(QStringLiteral("9 1 ,流れる頁%1"),
                                          static_cast<int>(MessageWindow::kPagesKept))},
                      UnkeptCase{
                          "SpritesPiledUpBesideTheirColumn",
                          repeated(QStringLiteral("5 -4"),
                                   static_cast<int>(SceneCompositor::kMaxUnseenPlacings) + 1)}),
    CaseName());
