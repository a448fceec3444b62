#include "app/at_line_window.h"
#include "app/session_store.h"
#include "platform/display/surface_view.h"
#include "platform/host/message_box.h"
#include "screens/reader/reader_controls.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/widgets/option_button.h"
#include "screens/windows/game_window.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "script/page_event.h"
#include "support/case_name.h"
#include "support/game_fixture.h"
#include "support/player.h"
#include "support/window_view.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace lumieno {
void PrintTo(const AtTarget& target, std::ostream* os)
{
    *os << target.text().toStdString();
}
} // namespace lumieno

namespace {

constexpr QRgb kBack1 = qRgb(30, 144, 90);
constexpr QRgb kBack2 = qRgb(200, 40, 40);

// What the window shows of a page, which page it is and what the game
// holds there.
struct PageView : WindowView
{
    AtTarget page;
    QString windowTitle;
};

PageView viewOf(GameWindow& window, const GameState& state, const AtTarget& page)
{
    return {windowView(window, state), page, window.windowTitle()};
}

void expectSameView(const PageView& at, const PageView& read)
{
    EXPECT_EQ(at.page, read.page);
    expectSameWindow(at, read);
}

// The chapter every test reads: a cast set, a background, sprites, an
// overlaid event picture, the chapter title and the name prompt before its
// pages, a wait and a passing page after them.
const QStringList kChapter{
    QStringLiteral("B 1,2,3"),                  // 1
    QStringLiteral("3 1"),                      // 2
    QStringLiteral("5 1"),                      // 3
    QStringLiteral("8 1 ,はじめの頁"),          // 4
    QStringLiteral("4 -1"),                     // 5
    QStringLiteral("6 -2"),                     // 6
    QStringLiteral("D"),                        // 7
    QStringLiteral("C"),                        // 8
    QStringLiteral("8 2 ＠,「＠です」,二行目"), // 9
    QStringLiteral("E"),                        // 10
    QStringLiteral("7 3"),                      // 11
    QStringLiteral("0 3"),                      // 12
    QStringLiteral("9 3 語り手,流れる頁"),      // 13
    QStringLiteral("3 2"),                      // 14
    QStringLiteral("8 1 ,おわりの頁"),          // 15
};

// The author's window and, beside it, a reader who reads the same chapter
// page by page, on simulated time. The stored name is the one the reader
// types into the name dialog.
class AtLineTest : public ::testing::Test
{
protected:
    AtLineTest()
    {
        fixture.store(kKeyName, QStringLiteral("ユウ"));
        fixture.store(kKeySpeed, QStringLiteral("1"));
        fixture.writeScenario(1, kChapter);
        fixture.writePicture(QStringLiteral("back01"), kSceneSize(), kBack1);
        fixture.writePicture(QStringLiteral("back02"), kSceneSize(), kBack2);
        fixture.writePicture(QStringLiteral("pibent01"),
                             keyedPicture(kSceneSize(), {300, 20, 200, 60}, Qt::yellow));
        for (int code = 1; code <= 3; ++code)
            fixture.writePicture(QStringLiteral("ak0%1").arg(code),
                                 keyedPicture({200, 400}, {40, 100 + 20 * code, 120, 200},
                                              QColor::fromHsv(code * 100, 200, 200)));
        fixture.host().setIdleHandler([this] { return answerDialogs(); });
    }

    ~AtLineTest() override
    {
        if (at && !at->window().isUnloaded())
            at->window().unload();
        if (reader && !reader->isUnloaded())
            reader->unload();
        EXPECT_TRUE(fixture.host().failures().isEmpty())
            << fixture.host().failures().join(u'\n').toStdString();
    }

    static QSize kSceneSize() { return {600, 400}; }

    bool answerDialogs()
    {
        Window* top = fixture.host().topModal();
        if (auto* box = qobject_cast<MessageBox*>(top); box && onErrorBox) {
            onErrorBox(*box);
            return true;
        }
        if (auto* name = qobject_cast<NameEntryDialog*>(top)) {
            name->Text1().setText(nameToType);
            click(name->Command2());
            return true;
        }
        if (auto* settings = qobject_cast<SettingsDialog*>(top)) {
            if (onSettings)
                onSettings(*settings);
            click(settings->Command1());
            return true;
        }
        if (reader && readerPresses && top == nullptr && !reader->lbl_Next().isHidden()) {
            pressKey(*reader, Qt::Key_Return);
            return true;
        }
        return false;
    }

    // Opens the author's window at the line and runs until the page is there.
    void makeAt(int line)
    {
        at = std::make_unique<AtLineWindow>(atContext, AtTarget{1, line});
        at->setArrivalHandler([this] { arrived = viewOf(at->window(), state, at->page()); });
    }

    // Opens the author's window at the line and runs until the page is there.
    void openAt(int line)
    {
        makeAt(line);
        at->start();
        ASSERT_TRUE(runUntilArrived());
    }

    bool runUntilArrived()
    {
        arrived.reset();
        return fixture.host().runUntil([this] { return arrived.has_value(); });
    }

    void replay()
    {
        at->replay();
        ASSERT_TRUE(runUntilArrived());
    }

    // Reads the chapter from its start as the reader does, page by page,
    // until the given page is typed out.
    PageView readTo(int pageLine)
    {
        startChapterDirectly(readerState, readerStore, 1);
        reader = std::make_unique<GameWindow>(readerContext);
        std::optional<PageView> seen;
        const Listening pages = reader->runner().listenToPages([&](const PageEvent& event) {
            if (event.moment == PageEvent::Moment::TypedOut && event.line == pageLine && !seen)
                seen = viewOf(*reader, readerState, {1, event.line});
        });
        reader->load();
        reader->show();
        readerPresses = true;
        EXPECT_TRUE(fixture.host().runUntil([&] { return seen.has_value(); }));
        readerPresses = false;
        return seen.value_or(PageView{});
    }

    void rewriteLine(int line, const QString& text)
    {
        QStringList lines = kChapter;
        lines[line - 1] = text;
        fixture.writeScenario(1, lines);
    }

    QString title() const { return at->window().windowTitle(); }

    GameFixture fixture;
    GameState& state = fixture.state();
    SessionStore atStore{&fixture.store()};
    ScreenContext atContext{fixture.host(), atStore, state};
    std::unique_ptr<AtLineWindow> at;
    std::optional<PageView> arrived;

    GameState readerState;
    SessionStore readerStore{&fixture.store()};
    ScreenContext readerContext{fixture.host(), readerStore, readerState};
    std::unique_ptr<GameWindow> reader;
    bool readerPresses = false;

    QString nameToType = QStringLiteral("ユウ");
    std::function<void(SettingsDialog&)> onSettings;
    // Answers an error box in place of the player, who would press OK.
    std::function<void(MessageBox&)> onErrorBox;
};

struct TargetCase
{
    const char* name;
    int line; // given to --at
    int page; // the page it opens at
};

class AtLineTarget : public AtLineTest, public ::testing::WithParamInterface<TargetCase>
{
};

} // namespace

// Reading at once to a page leaves the scene, the message window and the game
// state exactly as reading there page by page does.
TEST_P(AtLineTarget, ShowsThePageAsReadingPageByPageLeavesIt)
{
    const TargetCase& c = GetParam();
    openAt(c.line);
    const PageView atLine = *arrived;
    EXPECT_EQ(atLine.page, (AtTarget{1, c.page}));
    EXPECT_EQ(atLine.windowTitle, QStringLiteral("ルミエノ — dat/p01:%1").arg(c.page));
    EXPECT_TRUE(at->window().isVisible());
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
    const PageView read = readTo(c.page);
    expectSameView(atLine, read);
}

INSTANTIATE_TEST_SUITE_P(Table, AtLineTarget,
                         ::testing::Values(TargetCase{"FirstLine", 1, 4},
                                           TargetCase{"FirstPage", 4, 4},
                                           TargetCase{"AfterTheNamePrompt", 9, 9},
                                           TargetCase{"CommandBeforeAPage", 5, 9},
                                           TargetCase{"WaitBeforeAPassingPage", 12, 13},
                                           TargetCase{"PassingPage", 13, 13},
                                           TargetCase{"LastPage", 15, 15}),
                         CaseName());

// From the page on, the story is read as usual: typed at the stored speed,
// the wait kept, the next page waiting for the player.
TEST_F(AtLineTest, ReadingGoesOnAsUsualFromThePage)
{
    openAt(9);
    GameWindow& window = at->window();
    EXPECT_FALSE(window.lbl_Next().isHidden());
    const qint64 shownAt = fixture.host().now();
    // Nothing moves on by itself.
    fixture.host().runFor(10'000);
    EXPECT_EQ(window.runner().currentLine(), 9);
    pressKey(window, Qt::Key_Return);
    // The wait of 3 s, then the passing page typed at speed 1 (100 ms a
    // character), then the last page.
    ASSERT_TRUE(fixture.host().runUntil([&] { return window.runner().currentLine() == 13; }));
    EXPECT_EQ(fixture.host().now() - shownAt, 10'000 + 3000);
    EXPECT_EQ(title(), QStringLiteral("ルミエノ — dat/p01:13"));
    ASSERT_TRUE(fixture.host().runUntil([&] { return !window.lbl_Next().isHidden(); }));
    EXPECT_EQ(window.runner().currentLine(), 15);
    EXPECT_EQ(title(), QStringLiteral("ルミエノ — dat/p01:15"));
}

TEST_F(AtLineTest, ReloadAfterAnEditOfThePageShowsTheNewText)
{
    openAt(9);
    GameWindow& window = at->window();
    rewriteLine(9, QStringLiteral("8 3 ミナト,「書き直した」"));
    replay();
    EXPECT_EQ(&at->window(), &window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.msg0().text(), QStringLiteral("ミナト"));
    EXPECT_EQ(window.huki().x(), 410);
    EXPECT_EQ(title(), QStringLiteral("ルミエノ — dat/p01:9"));
    const PageView read = readTo(9);
    expectSameView(*arrived, read);
}

TEST_F(AtLineTest, ReloadAfterAnEditOfABackgroundBeforeThePageShowsTheNewScene)
{
    openAt(4);
    EXPECT_EQ(at->window().main().surface().image().pixel(590, 10), kBack1);
    fixture.writePicture(QStringLiteral("back01"), kSceneSize(), kBack2);
    replay();
    EXPECT_EQ(at->window().main().surface().image().pixel(590, 10), kBack2);
    EXPECT_EQ(at->page(), (AtTarget{1, 4}));
}

// A replay starts from what a fresh start of the chapter sees: the cast set,
// the chapter title and the name as the chapter's own lines leave them.
TEST_F(AtLineTest, ReloadStartsAfreshFromTheChapterAlone)
{
    openAt(9);
    ASSERT_EQ(state.CastCount, 2);
    ASSERT_FALSE(at->window().lbl_Chapter().isHidden());
    QStringList lines = kChapter;
    lines[0] = QStringLiteral("# no cast set");
    lines[6] = QStringLiteral("# no title");
    fixture.writeScenario(1, lines);
    replay();
    EXPECT_EQ(state.CastCount, 0);
    EXPECT_EQ(state.CastCodes, (std::array<qint16, 21>{}));
    EXPECT_TRUE(at->window().lbl_Chapter().isHidden());
    const PageView read = readTo(9);
    expectSameView(*arrived, read);
}

// The target's line is no longer a page: the next page after it, while the
// target stays; the save that makes it a page again brings it back.
TEST_F(AtLineTest, ReloadGoesToTheNextPageWhileTheLineIsNoPageAndBackOnceItIs)
{
    openAt(9);
    rewriteLine(9, QStringLiteral("# the page is gone"));
    replay();
    EXPECT_EQ(arrived->page, (AtTarget{1, 13}));
    EXPECT_EQ(arrived->windowTitle, QStringLiteral("ルミエノ — dat/p01:13"));
    EXPECT_EQ(at->target(), (AtTarget{1, 9}));

    fixture.writeScenario(1, kChapter);
    replay();
    EXPECT_EQ(at->page(), (AtTarget{1, 9}));
    expectSameView(*arrived, readTo(9));
}

namespace {

struct NoPageCase
{
    const char* name;
    int target;
    std::vector<int> pagesTakenOut; // lines made comments
};

class AtLineNoPage : public AtLineTest, public ::testing::WithParamInterface<NoPageCase>
{
};

} // namespace

// An edit that leaves no page from the target line on is told, and the window
// stays in its chapter, at its target: it never reads on into the next
// chapter, and the save that brings a page back brings the window back.
TEST_P(AtLineNoPage, IsToldAndTheWindowWaitsInItsChapter)
{
    const NoPageCase& c = GetParam();
    fixture.writeScenario(2, {QStringLiteral("8 1 ,次の章")});
    openAt(c.target);
    QStringList lines = kChapter;
    for (const int line : c.pagesTakenOut)
        lines[line - 1] = QStringLiteral("# gone");
    fixture.writeScenario(1, lines);
    at->replay();
    fixture.host().runFor(5000);
    ASSERT_EQ(fixture.host().messageBoxes().size(), 1);
    const QString report = fixture.host().messageBoxes().first();
    EXPECT_TRUE(report.contains(QStringLiteral("%1 行目以降にページがありません").arg(c.target)))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("dat/p01"))) << report.toStdString();
    EXPECT_FALSE(at->hasArrived());
    EXPECT_EQ(state.CurrentChapter, 1);
    EXPECT_EQ(at->window().runner().currentFile(), QStringLiteral("dat/p01"));
    EXPECT_EQ(title(), QStringLiteral("ルミエノ — dat/p01:%1").arg(c.target));
    EXPECT_TRUE(at->window().isVisible());

    fixture.writeScenario(1, kChapter);
    replay();
    EXPECT_EQ(at->page(), (AtTarget{1, c.target}));
    EXPECT_EQ(fixture.host().messageBoxes().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, AtLineNoPage,
                         ::testing::Values(NoPageCase{"LastPageTakenOut", 15, {15}},
                                           NoPageCase{"EveryPageTakenOut", 9, {4, 9, 13, 15}}),
                         CaseName());

namespace {

// A picture at fault on a line before the last page, replaced before it.
struct PictureFaultCase
{
    const char* name;
    int line;         // the line of kChapter rewritten
    const char* text; // to this
    const char* file; // the picture at fault, in img/
    bool cutShort;    // its pixels cut short (else it is missing)
};

class AtLinePictureFault : public AtLineTest, public ::testing::WithParamInterface<PictureFaultCase>
{
protected:
    // What the reader reading page by page is told.
    QString readerReport()
    {
        startChapterDirectly(readerState, readerStore, 1);
        reader = std::make_unique<GameWindow>(readerContext);
        reader->load();
        reader->show();
        readerPresses = true;
        const QStringList& boxes = fixture.host().messageBoxes();
        const qsizetype before = boxes.size();
        EXPECT_TRUE(fixture.host().runUntil([&] { return boxes.size() > before; }));
        readerPresses = false;
        return boxes.size() > before ? boxes.last() : QString();
    }
};

// The report itself, without what the box adds after it.
QString reportIn(const QString& box)
{
    for (const QString& after :
         {QStringLiteral("\n\nファイルを直して"), QStringLiteral("\n\nゲーム画面を閉じます")}) {
        if (const qsizetype at = box.indexOf(after); at >= 0)
            return box.left(at);
    }
    return box;
}

} // namespace

// A picture that fails on a line read unseen, even one whose fault only
// decoding its pixels finds and which the page no longer shows, stops the
// reading there: the author is told what the reader reading page by page is
// told, the file, the line number, the line and what is wrong.
TEST_P(AtLinePictureFault, IsToldWhereReadingPageByPageTellsIt)
{
    const PictureFaultCase& c = GetParam();
    if (c.cutShort) {
        QFile picture(fixture.folder() + QStringLiteral("/img/back01"));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        const QByteArray png = picture.readAll();
        fixture.writeFile(QStringLiteral("img/") + QString::fromUtf8(c.file),
                          png.left(png.size() / 2));
    }
    rewriteLine(c.line, QString::fromUtf8(c.text));
    makeAt(15);
    at->start();
    fixture.host().runFor(5000);
    ASSERT_EQ(fixture.host().messageBoxes().size(), 1);
    const QString told = reportIn(fixture.host().messageBoxes().first());
    EXPECT_FALSE(at->hasArrived());
    EXPECT_TRUE(told.contains(QStringLiteral("行番号: %1").arg(c.line))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("img/") + QString::fromUtf8(c.file)))
        << told.toStdString();
    EXPECT_EQ(told, reportIn(readerReport()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtLinePictureFault,
    ::testing::Values(PictureFaultCase{"BackgroundCutShort", 2, "3 3", "back03", true},
                      PictureFaultCase{"EventPictureCutShort", 5, "4 -3", "pibent03", true},
                      PictureFaultCase{"SpriteCutShort", 1, "B 1,2,7", "ak07", true},
                      PictureFaultCase{"BackgroundMissing", 14, "3 4", "back04", false}),
    CaseName());

// A broken edit is told as usual, with the file, the line and what is wrong,
// and the window stays; the save that mends it brings the page back.
TEST_F(AtLineTest, BrokenEditIsToldAndTheFixBringsThePageBack)
{
    openAt(9);
    rewriteLine(2, QStringLiteral("3 xx"));
    at->replay();
    fixture.host().runFor(5000);
    ASSERT_EQ(fixture.host().messageBoxes().size(), 1);
    const QString report = fixture.host().messageBoxes().first();
    EXPECT_TRUE(report.contains(QStringLiteral("dat/p01"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("行番号: 2"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("3 xx"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("数字ではありません"))) << report.toStdString();
    EXPECT_FALSE(at->window().isUnloaded());
    EXPECT_TRUE(at->window().isVisible());
    EXPECT_FALSE(at->hasArrived());

    fixture.writeScenario(1, kChapter);
    replay();
    EXPECT_EQ(at->page(), (AtTarget{1, 9}));
    EXPECT_EQ(fixture.host().messageBoxes().size(), 1);
    expectSameView(*arrived, readTo(9));
}

// An error before the page on the first start: the window shows with the
// error and waits for the fix.
TEST_F(AtLineTest, ErrorBeforeThePageShowsTheWindowAndTheError)
{
    rewriteLine(3, QStringLiteral("5 x"));
    makeAt(9);
    at->start();
    fixture.host().runFor(5000);
    EXPECT_TRUE(at->window().isVisible());
    EXPECT_EQ(fixture.host().messageBoxes().size(), 1);
    fixture.writeScenario(1, kChapter);
    replay();
    EXPECT_EQ(at->page(), (AtTarget{1, 9}));
}

// Whatever is done in the window, the player's store stays as it was, byte
// for byte; what the window was told holds for the rest of the run.
TEST_F(AtLineTest, TheStoreIsNeverWritten)
{
    fixture.store(kKeyChapter, QStringLiteral("3"));
    fixture.writeScenario(2, {QStringLiteral("8 1 ,次の章")});
    QFile file(fixture.store().filePath(kApplication));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    openAt(4);
    GameWindow& window = at->window();
    // The settings dialog from a click on the scene, with another speed.
    onSettings = [](SettingsDialog& dialog) { click(dialog.Option1(3)); };
    click(window.main());
    fixture.host().runFor(0);
    EXPECT_EQ(state.MessageSpeed, 3);
    // The name prompt, with another name; then to the end of the chapter and
    // into the next one.
    nameToType = QStringLiteral("別の名");
    for (int line : {9, 15}) {
        pressKey(window, Qt::Key_Return);
        ASSERT_TRUE(fixture.host().runUntil([&] {
            return !window.lbl_Next().isHidden() && window.runner().currentLine() == line;
        }));
    }
    EXPECT_EQ(state.CharaName, QStringLiteral("別の名"));
    pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil(
        [&] { return window.runner().currentFile() == QStringLiteral("dat/p02"); }));
    ASSERT_TRUE(fixture.host().runUntil([&] { return !window.lbl_Next().isHidden(); }));
    EXPECT_EQ(title(), QStringLiteral("ルミエノ — dat/p02:1"));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("ユウ"));
    EXPECT_EQ(atStore.readSetting(kApplication, kSection, kKeyName, QString()),
              QStringLiteral("別の名"));
    EXPECT_EQ(atStore.readSetting(kApplication, kSection, kKeyChapter, QString()),
              QStringLiteral("2"));
}

namespace {

// A long chapter: a cast set and a background, then the three columns drawn
// over and over, with or without waiting pages and passing ones among them,
// clears and other backgrounds, then a cast set that drops the left sprite's
// code, and one last page.
QStringList longChapter(int rounds, bool pages = true)
{
    QStringList lines{QStringLiteral("B 1,2,3"), QStringLiteral("3 1")};
    for (int i = 0; i < rounds; ++i) {
        const int code = i % 3 + 1;
        lines << QStringLiteral("5 %1").arg(code) << QStringLiteral("6 -%1").arg(code)
              << QStringLiteral("7 %1").arg(4 - code);
        if (!pages)
            continue;
        if (i % 5 == 0)
            lines << QStringLiteral("8 %1 ＠,頁 %2,二行目").arg(code).arg(i);
        if (i % 7 == 0)
            lines << QStringLiteral("9 2 語り手,流れる %1").arg(i);
        if (i % 50 == 49)
            lines << QStringLiteral("A") << QStringLiteral("3 %1").arg(i % 2 + 1);
    }
    lines << QStringLiteral("5 1") << QStringLiteral("B 2,3") << QStringLiteral("9 1 ,下敷き")
          << QStringLiteral("8 2 ,最後の頁");
    return lines;
}

class AtLineLongTest : public AtLineTest
{
protected:
    void writeLongChapter(int rounds, bool pages = true)
    {
        const QStringList lines = longChapter(rounds, pages);
        fixture.writeScenario(1, lines);
        lastLine = static_cast<int>(lines.size());
    }

    // Runs the task on each turn of the event loop from now until the page
    // is there or the window is closed.
    void onEveryTurn(std::function<void()> task)
    {
        everyTurn = std::move(task);
        fixture.host().post([this] { turn(); });
    }

    void turn()
    {
        if (!everyTurn || at->hasArrived() || at->window().isUnloaded())
            return;
        everyTurn();
        fixture.host().post([this] { turn(); });
    }

    int lastLine = 0;
    std::function<void()> everyTurn;
};

} // namespace

// Read unseen, thousands of sprites drawn over each other, pages passed and a
// cast set changed under a sprite leave what reading page by page leaves.
TEST_F(AtLineLongTest, ALongChapterReadUnseenLeavesWhatReadingPageByPageLeaves)
{
    writeLongChapter(300);
    openAt(lastLine);
    EXPECT_EQ(arrived->page, (AtTarget{1, lastLine}));
    expectSameView(*arrived, readTo(lastLine));
}

// Reading to the line goes in slices, even through 30,000 sprite lines and no
// page: the event loop turns between them, and the close box ends the
// reading there.
TEST_F(AtLineLongTest, TheEventLoopTurnsWhileReadingAndTheCloseBoxEndsIt)
{
    writeLongChapter(10'000, false);
    makeAt(lastLine);
    at->start();
    std::vector<int> linesAtTurns;
    onEveryTurn([&] {
        linesAtTurns.push_back(at->window().runner().currentLine());
        if (linesAtTurns.size() == 3)
            at->window().close();
    });
    fixture.host().runFor(5000);
    ASSERT_EQ(linesAtTurns.size(), 3u);
    EXPECT_GT(linesAtTurns[0], 0);
    EXPECT_LT(linesAtTurns[2], lastLine / 4);
    EXPECT_TRUE(at->window().isUnloaded());
    EXPECT_FALSE(arrived.has_value());
    EXPECT_FALSE(at->window().runner().isReadingToLine());
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
}

// A reading that takes long shows the window with how far it has come in the
// title, after 300 ms, and the page's title once it is there.
TEST_F(AtLineLongTest, ASlowReadingShowsTheWindowWithItsProgress)
{
    writeLongChapter(10'000);
    makeAt(lastLine);
    at->start();
    // Every turn of the loop takes 40 ms of a slow machine.
    std::vector<std::pair<qint64, QString>> shown;
    onEveryTurn([&] {
        if (at->window().isVisible())
            shown.emplace_back(fixture.host().now(), title());
        fixture.host().stall(40);
    });
    ASSERT_TRUE(runUntilArrived());
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown.front().first, 300);
    int last = -1;
    for (const auto& [time, text] : shown) {
        const QRegularExpressionMatch match =
            QRegularExpression(
                QStringLiteral("^ルミエノ — dat/p01:%1（読み込み中 (\\d+)%）$").arg(lastLine))
                .match(text);
        ASSERT_TRUE(match.hasMatch()) << time << " ms: " << text.toStdString();
        const int percent = match.captured(1).toInt();
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 99);
        last = percent;
    }
    EXPECT_GT(last, 0);
    EXPECT_EQ(arrived->windowTitle, QStringLiteral("ルミエノ — dat/p01:%1").arg(lastLine));
}

// The reader's keys and clicks while the window reads to its page change
// nothing: the page comes as it would, and no dialog opens.
TEST_F(AtLineLongTest, KeysAndClicksWhileReadingWaitForThePage)
{
    writeLongChapter(3000);
    makeAt(lastLine);
    at->start();
    int dialogs = 0;
    bool pressedA = false;
    onSettings = [&](SettingsDialog&) { ++dialogs; };
    onEveryTurn([&] {
        GameWindow& window = at->window();
        if (!window.isVisible())
            window.show();
        pressKey(window, Qt::Key_Return);
        pressKey(window, Qt::Key_Space);
        // Once only: A twice would put the advance back as it was.
        if (!pressedA) {
            pressKey(window, Qt::Key_A);
            pressedA = true;
        }
        click(window.main());
        click(window.msg1());
        fixture.host().stall(20);
    });
    ASSERT_TRUE(runUntilArrived());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(at->window().runner().pace(), ReadingPace::Normal);
    EXPECT_EQ(state.MessageType, 0);
    // The same reading with nobody touching anything.
    const PageView touched = *arrived;
    everyTurn = nullptr;
    replay();
    expectSameView(touched, *arrived);
}

namespace {

struct SkipKeyCase
{
    const char* name;
    // Pressed while the window reads, and, once the page is there, what
    // starts skipping.
    std::function<void(GameWindow&)> press;
    std::function<void(GameWindow&, SimHost&)> startSkipping;
};

void PrintTo(const SkipKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtLineSkipKeys : public AtLineLongTest, public ::testing::WithParamInterface<SkipKeyCase>
{
};

} // namespace

// Tab, or Ctrl held, while the window reads to its page leave skipping as it
// was: the page comes at the normal pace, and the next Tab, or a new hold of
// Ctrl, starts skipping.
TEST_P(AtLineSkipKeys, KeysWhileReadingLeaveSkippingAsItWas)
{
    const SkipKeyCase& c = GetParam();
    writeLongChapter(3000);
    makeAt(lastLine);
    at->start();
    GameWindow& window = at->window();
    int turns = 0;
    bool skippedWhileReading = false;
    onEveryTurn([&] {
        if (!window.isVisible())
            window.show();
        if (turns++ == 0)
            c.press(window);
        skippedWhileReading = skippedWhileReading || window.reader().skip().isSkipping();
        fixture.host().stall(100);
    });
    ASSERT_TRUE(runUntilArrived());
    ASSERT_GT(turns * 100, 2 * SkipControl::kHoldMs);
    EXPECT_FALSE(skippedWhileReading);
    EXPECT_EQ(window.runner().pace(), ReadingPace::Normal);
    EXPECT_FALSE(window.reader().skip().isSkipping());
    c.startSkipping(window, fixture.host());
    EXPECT_EQ(window.runner().pace(), ReadingPace::Skip);
    EXPECT_TRUE(window.reader().skip().isSkipping());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtLineSkipKeys,
    ::testing::Values(
        SkipKeyCase{"Tab", [](GameWindow& window) { pressKey(window, Qt::Key_Tab); },
                    [](GameWindow& window, SimHost&) { pressKey(window, Qt::Key_Tab); }},
        SkipKeyCase{"CtrlHeld", [](GameWindow& window) { holdKey(window, Qt::Key_Control); },
                    [](GameWindow& window, SimHost& host) {
                        releaseKey(window, Qt::Key_Control, Qt::ControlModifier);
                        holdKey(window, Qt::Key_Control);
                        host.runFor(SkipControl::kHoldMs);
                    }}),
    CaseName());

// While a reload reads, the window keeps drawing the page it had; a newer
// save gives the reading up for a new one.
TEST_F(AtLineLongTest, AReloadKeepsThePageDrawnUntilTheNewOneAndANewerSaveRestartsIt)
{
    writeLongChapter(3000);
    openAt(lastLine);
    const QImage before = arrived->shown;
    ASSERT_EQ(arrived->scene.pixel(590, 10), kBack2);
    fixture.writePicture(QStringLiteral("back02"), kSceneSize(), Qt::yellow);
    int arrivals = 0;
    at->setArrivalHandler([&] {
        ++arrivals;
        arrived = viewOf(at->window(), state, at->page());
    });
    at->replay();
    int turns = 0;
    onEveryTurn([&] {
        QImage shown(at->window().size(), QImage::Format_RGB32);
        at->window().render(&shown);
        EXPECT_TRUE(shown == before) << "turn " << turns << ": the page on screen is gone";
        if (++turns == 2)
            at->replay();
    });
    ASSERT_TRUE(fixture.host().runUntil([&] { return arrived.has_value() && arrivals > 0; }));
    fixture.host().runFor(1000);
    EXPECT_EQ(arrivals, 1);
    EXPECT_GT(turns, 2);
    EXPECT_EQ(arrived->scene.pixel(590, 10), QColor(Qt::yellow).rgb());
    EXPECT_EQ(arrived->page, (AtTarget{1, lastLine}));
}

// Saves that come in one turn of the event loop while the window reads each
// reload it: every reading but the last is given up with the runner it was
// on, whatever that runner still had waiting for the next turn, and the page
// comes once, as reading there leaves it.
TEST_F(AtLineTest, ReloadsInOneTurnWhileReadingBringThePageOnce)
{
    makeAt(9);
    int arrivals = 0;
    at->setArrivalHandler([&] {
        ++arrivals;
        arrived = viewOf(at->window(), state, at->page());
    });
    at->start();
    at->replay();
    at->replay();
    ASSERT_TRUE(fixture.host().runUntil([&] { return arrived.has_value(); }));
    fixture.host().runFor(1000);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(arrived->page, (AtTarget{1, 9}));
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
    expectSameView(*arrived, readTo(9));
}

namespace {

struct BoxCase
{
    const char* name;
    const char* line; // read after the page
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtLineBoxReload : public AtLineTest, public ::testing::WithParamInterface<BoxCase>
{
};

} // namespace

// Reading on from the page comes to a line that stops it with an error box,
// or that is told in one and passed: a save while the box is open closes the
// box and reloads, and the window stays, brought back to its page.
TEST_P(AtLineBoxReload, ASaveWhileTheBoxIsOpenReloadsAndTheWindowStays)
{
    fixture.store(kKeySound, QStringLiteral("1"));
    fixture.writeFile(QStringLiteral("snd/broken.wav"), QByteArray("RIFF\x04\0\0\0WAVE"));
    rewriteLine(5, QString::fromUtf8(GetParam().line));
    openAt(4);
    int boxes = 0;
    onErrorBox = [&](MessageBox& box) {
        ++boxes;
        EXPECT_TRUE(box.text().contains(QStringLiteral("行番号: 5"))) << box.text().toStdString();
        at->replay();
        EXPECT_TRUE(box.isUnloaded());
    };
    pressKey(at->window(), Qt::Key_Return);
    ASSERT_TRUE(runUntilArrived());
    fixture.host().runFor(1000);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(at->window().isUnloaded());
    EXPECT_EQ(arrived->page, (AtTarget{1, 4}));
    EXPECT_EQ(at->window().runner().currentLine(), 4);
}

INSTANTIATE_TEST_SUITE_P(Table, AtLineBoxReload,
                         ::testing::Values(BoxCase{"ErrorThatClosesTheWindow", "4 x"},
                                           BoxCase{"SoundThatIsPassed", "1 broken.wav"}),
                         CaseName());

// Reading to a line is the game window's own: a window opened as the chapter
// select opens it (a replay of chapter 1 with progress 4 stored, on the
// player's store) is brought to a page as reading there leaves it, and the
// story goes on from it as usual, to the window's close at the chapter's end.
TEST_F(AtLineTest, AGameWindowOfTheChapterSelectIsBroughtToALine)
{
    fixture.store(kKeyChapter, QStringLiteral("4"));
    GameState replayState;
    ScreenContext context{fixture.host(), fixture.store(), replayState};
    LoadSettings(replayState, fixture.store());
    replayState.TransparentColor = kColourKey;
    replayState.ReplayMode = 1;
    replayState.CurrentChapter = 1;
    GameWindow window(context);
    window.load();
    window.show();
    std::optional<ChapterRunner::LineReached> reached;
    window.runner().readToLine(
        5, [&](const ChapterRunner::LineReached& outcome) { reached = outcome; });
    ASSERT_TRUE(fixture.host().runUntil([&] { return reached.has_value(); }));
    ASSERT_TRUE(reached->arrived) << reached->report.toStdString();
    EXPECT_EQ(reached->line, 9);
    PageView seen = viewOf(window, replayState, {1, 9});
    EXPECT_EQ(seen.state.ReplayMode, 1);
    seen.state.ReplayMode = 0;
    expectSameView(seen, readTo(9));

    QFile file(fixture.store().filePath(kApplication));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    for (int pages = 0; pages < 3 && !window.isUnloaded(); ++pages) {
        pressKey(window, Qt::Key_Return);
        fixture.host().runUntil(
            [&] { return window.isUnloaded() || !window.lbl_Next().isHidden(); });
    }
    EXPECT_TRUE(window.isUnloaded()) << "the replay of an earlier chapter closes at its end";
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("4"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A line past the chapter's last page: reading stops at the chapter's end and
// says so to whoever asked, not to the player; the next chapter is not read,
// nothing is stored, and the window stays open.
TEST_F(AtLineTest, ReadingToALinePastTheLastPageFailsAtTheChaptersEnd)
{
    fixture.writeScenario(2, {QStringLiteral("8 1 ,次の章")});
    GameState newGame;
    ScreenContext context{fixture.host(), fixture.store(), newGame};
    ResetGameState(newGame);
    newGame.TransparentColor = kColourKey;
    newGame.CurrentChapter = 1;
    GameWindow window(context);
    window.load();
    std::optional<ChapterRunner::LineReached> reached;
    window.runner().readToLine(
        16, [&](const ChapterRunner::LineReached& outcome) { reached = outcome; });
    ASSERT_TRUE(fixture.host().runUntil([&] { return reached.has_value(); }));
    fixture.host().runFor(5000);
    EXPECT_FALSE(reached->arrived);
    EXPECT_TRUE(reached->report.contains(QStringLiteral("16 行目以降にページがありません")))
        << reached->report.toStdString();
    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty());
    EXPECT_FALSE(window.isUnloaded());
    EXPECT_EQ(newGame.CurrentChapter, 1);
    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("<absent>"));
    window.unload();
}
