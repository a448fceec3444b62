// The pages of the game window handed on beside the story, on simulated
// time: what the voice is given at each page and when it stops (the next
// page, a timed wait, the window's close, skipping), the automatic advance
// waiting for the voice, V, a voice that cannot speak, and each page onto
// the clipboard.

#include "platform/host/message_box.h"
#include "platform/host/timer.h"
#include "platform/speech/sim_voice.h"
#include "screens/reader/page_feed.h"
#include "script/runner_fixture.h"
#include "state/speech_settings.h"
#include "support/case_name.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace lumieno::testing {
namespace {

const QStringList kChapter = {
    QStringLiteral("8 1 ミナト,「いらっしゃい！」"),
    QStringLiteral("8 0 ,坂の上に、赤い看板。"),
    QStringLiteral("8 1 ＠,「また来ます。」"),
};
const QString kFirstSaid = QStringLiteral("ミナト。「いらっしゃい！」");
const QString kSecondSaid = QStringLiteral("坂の上に、赤い看板。");

class PageFeedTest : public RunnerTest
{
protected:
    void readAloudInStore(bool on)
    {
        fixture.store().writeSetting(kApplication, kSpeechSection, kKeyReadAloud,
                                     on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    SimVoice* voice() { return fixture.host().madeVoice(); }
    const std::vector<SimVoice::Utterance>& said() { return voice()->utterances(); }
    int line() const { return window->runner().currentLine(); }
    // Runs until the runner is past the line, and gives the time it got there.
    qint64 runPast(int lineNumber)
    {
        EXPECT_TRUE(fixture.host().runUntil([&] { return line() > lineNumber; }, 600'000));
        return now();
    }
};

// Each page is said as it begins, the speaker's name first; Enter at a page
// still being said stops it at once, and the next page is said from that
// very time.
TEST_F(PageFeedTest, EachPageIsSaidAsItBeginsAndStopsAtTheNextPage)
{
    readAloudInStore(true);
    fixture.state().CharaName = QStringLiteral("健太");
    fixture.writeScenario(0, kChapter);
    open();
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_NE(voice(), nullptr);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].text, kFirstSaid);
    EXPECT_EQ(said()[0].at, 100); // tm_Start, then the page at once
    fixture.host().runFor(300);
    const qint64 enter = now();
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(said().size(), 2u);
    EXPECT_EQ(said()[0].endedAt, enter);
    EXPECT_TRUE(said()[0].stopped);
    EXPECT_EQ(said()[1].at, enter);
    EXPECT_EQ(said()[1].text, kSecondSaid);

    // Said whole, a page's voice ends by itself; the lead's name as given.
    fixture.host().runFor(2000);
    EXPECT_FALSE(said()[1].stopped);
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_EQ(said()[2].text, QStringLiteral("健太。「また来ます。」"));
}

// Moving on to a timed wait silences the page at once; the next page is said
// when it comes, after the wait.
TEST_F(PageFeedTest, AWaitAfterThePageIsSilent)
{
    readAloudInStore(true);
    fixture.writeScenario(0, {kChapter[0], QStringLiteral("0 2"), kChapter[1]});
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(200);
    const qint64 enter = now();
    pressKey(*window, Qt::Key_Return);
    settle();
    EXPECT_EQ(said()[0].endedAt, enter);
    EXPECT_FALSE(voice()->isSpeaking());
    ASSERT_TRUE(runUntilWaiting());
    ASSERT_EQ(said().size(), 2u);
    EXPECT_EQ(said()[1].at, enter + 2000);
}

// Closing the window stops the voice at once.
TEST_F(PageFeedTest, ClosingTheWindowStopsTheVoice)
{
    readAloudInStore(true);
    fixture.writeScenario(0, kChapter);
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(200);
    const qint64 closed = now();
    window->unload();
    EXPECT_EQ(said()[0].endedAt, closed);
    EXPECT_TRUE(said()[0].stopped);
    fixture.host().runFor(5000);
    EXPECT_EQ(said().size(), 1u);
}

// Skipping stops the voice the moment it starts, before the page moves on
// after the 30 ms a waiting page stays; the pages skipped past are not said.
TEST_F(PageFeedTest, SkippingStopsTheVoiceAndSaysNothing)
{
    readAloudInStore(true);
    QStringList lines = kChapter;
    for (int page = 0; page < 20; ++page)
        lines << QStringLiteral("8 0 ,頁%1").arg(page);
    fixture.writeScenario(0, lines);
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(200);
    const qint64 tab = now();
    pressKey(*window, Qt::Key_Tab);
    fixture.host().runUntil([this] { return settingsOpened > 0; }, 60'000);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].endedAt, tab);
    EXPECT_TRUE(said()[0].stopped);
}

struct CountdownCase
{
    const char* name;
    bool readAloud;
    int speakingMs; // how long the voice takes to say the first page
};

class PageFeedCountdown : public PageFeedTest, public ::testing::WithParamInterface<CountdownCase>
{
};

// With automatic advance on, a page that waits starts its countdown once it
// is typed out and its voice is done, whichever comes last; reading aloud
// off, the countdown starts as it always did, once the page is typed out.
TEST_P(PageFeedCountdown, StartsOnceThePageIsSaid)
{
    readAloudInStore(GetParam().readAloud);
    fixture.state().MessageSpeed = 1; // 100 ms a character
    fixture.state().MessageType = 1;
    fixture.state().MessageTimer = 2;
    fixture.writeScenario(0, kChapter);
    if (GetParam().readAloud) {
        // The voice the window will be given, made first to be timed.
        fixture.host().voice();
        voice()->setSpeakingTime([](const QString&) { return GetParam().speakingMs; });
    }
    open();
    ASSERT_TRUE(runUntilWaiting());
    const qint64 typedOut = now();
    const int firstLine = line();
    const qint64 next = runPast(firstLine);
    const qint64 said = GetParam().readAloud ? 100 + GetParam().speakingMs : 0;
    EXPECT_EQ(next, std::max(typedOut, said) + 2000);
    if (GetParam().speakingMs == 1) {
        EXPECT_GT(typedOut, said);
    }
}

const CountdownCase kCountdowns[] = {
    {"reading_aloud_off", false, 0},
    {"voice_longer_than_typing", true, 4500},
    {"voice_shorter_than_typing", true, 1},
};
INSTANTIATE_TEST_SUITE_P(Countdown, PageFeedCountdown, ::testing::ValuesIn(kCountdowns),
                         CaseName());

// Reading aloud off, nothing asks for the voice through a whole chapter: the
// speech module is never loaded.
TEST_F(PageFeedTest, OffTheVoiceIsNeverLoaded)
{
    fixture.writeScenario(0, kChapter);
    pressEnterOnPages = true;
    open();
    fixture.host().runUntil([this] { return settingsOpened > 0; }, 60'000);
    EXPECT_EQ(voice(), nullptr);
}

// V turns reading aloud on, keeps it in the store's "speech" section and
// reads the page on screen; V again turns it off and stops the voice.
TEST_F(PageFeedTest, VReadsThePageOnScreenAndIsKept)
{
    fixture.writeScenario(0, kChapter);
    open();
    ASSERT_TRUE(runUntilWaiting());
    fixture.host().runFor(500);
    pressKey(*window, Qt::Key_V);
    EXPECT_TRUE(readSpeechSettings(fixture.store()).readAloud);
    ASSERT_NE(voice(), nullptr);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].text, kFirstSaid);
    EXPECT_EQ(said()[0].at, now());
    fixture.host().runFor(300);
    pressKey(*window, Qt::Key_V);
    EXPECT_FALSE(readSpeechSettings(fixture.store()).readAloud);
    EXPECT_TRUE(said()[0].stopped);
    EXPECT_EQ(said()[0].endedAt, now());
    // V moves no page on.
    EXPECT_TRUE(waiting());
}

// Without speech-dispatcher, V says so once, in a box over the game, however
// often it is pressed; nothing else changes: the pages advance by themselves
// at the times they do with reading aloud off.
TEST_F(PageFeedTest, AMissingSpeechServiceIsToldOnceAndChangesNothing)
{
    fixture.host().setVoiceProblem(QStringLiteral("speech-dispatcher に接続できません。"));
    fixture.state().MessageType = 1;
    fixture.state().MessageTimer = 2;
    fixture.writeScenario(0, kChapter);
    open();
    ASSERT_TRUE(runUntilWaiting());
    const qint64 typedOut = now();
    pressKey(*window, Qt::Key_V);
    const qint64 next = runPast(line());
    EXPECT_EQ(next, typedOut + 2000);
    EXPECT_EQ(fixture.host().messageBoxes(),
              QStringList(QStringLiteral("speech-dispatcher に接続できません。")));
    pressKey(*window, Qt::Key_V);
    pressKey(*window, Qt::Key_V);
    ASSERT_TRUE(runUntilWaiting());
    const qint64 secondTypedOut = now();
    EXPECT_EQ(runPast(line()), secondTypedOut + 2000);
    EXPECT_EQ(fixture.host().messageBoxes().size(), 1);
}

// Each page goes onto the clipboard as it begins, while it is still being
// typed, as Ctrl and C would copy it.
TEST_F(PageFeedTest, EachPageGoesOntoTheClipboardAsItBegins)
{
    fixture.store().writeSetting(kApplication, kClipboardSection, kKeyCopyPages,
                                 QStringLiteral("1"));
    fixture.state().MessageSpeed = 1;
    fixture.writeScenario(0, kChapter);
    QGuiApplication::clipboard()->setText(QStringLiteral("前から"));
    open();
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->runner().messages().isTyping(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ミナト\n「いらっしゃい！」"));
    ASSERT_TRUE(runUntilWaiting());
    pressKey(*window, Qt::Key_Return);
    ASSERT_TRUE(fixture.host().runUntil([this] { return window->runner().messages().isTyping(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("坂の上に、赤い看板。"));
    EXPECT_EQ(voice(), nullptr);
}

} // namespace
} // namespace lumieno::testing
