// Reading pages aloud, as a plain class on simulated time: what the voice is
// handed and when, when it stops, the hold on the page's automatic advance,
// the store's "speech" section, and a voice that cannot speak told of once.

#include "platform/speech/sim_voice.h"
#include "present/message_page.h"
#include "screens/reader/read_aloud.h"
#include "state/speech_settings.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace lumieno::testing {
namespace {

MessagePage page(const QString& speaker, const QStringList& lines)
{
    MessagePage shown;
    shown.speaker = speaker;
    shown.lines = lines;
    return shown;
}

const MessagePage kGreeting =
    page(QStringLiteral("ミナト"),
         {QStringLiteral("「いらっしゃい！"), QStringLiteral("あっ、配達員さん」")});
const QString kGreetingSaid = QStringLiteral("ミナト。「いらっしゃい！あっ、配達員さん」");
const MessagePage kNarration =
    page(QString(), {QStringLiteral("坂の上に、"), QStringLiteral("赤い看板。")});
const QString kNarrationSaid = QStringLiteral("坂の上に、赤い看板。");

class ReadAloudTest : public ::testing::Test
{
public:
    // A reader on the game's store; the hold stands for the runner's.
    std::unique_ptr<ReadAloud> makeReader()
    {
        return std::make_unique<ReadAloud>(
            ReadAloud::Parts{game.host(), game.store(),
                             [this](std::function<void()> whenGone) {
                                 held = true;
                                 gone = std::move(whenGone);
                             },
                             [this] {
                                 held = false;
                                 ++releases;
                             },
                             [this](const QString& notice) { told << notice; }});
    }
    void turnOnInStore()
    {
        game.store().writeSetting(kApplication, kSpeechSection, kKeyReadAloud, QStringLiteral("1"));
    }
    SimVoice& voice() { return *game.host().madeVoice(); }
    const std::vector<SimVoice::Utterance>& said() { return voice().utterances(); }
    // The page goes as the runner lets go of its hold.
    void pageGoes()
    {
        held = false;
        if (auto was = std::exchange(gone, {}))
            was();
    }
    qint64 now() { return game.host().now(); }

    GameFixture game;
    bool held = false;
    int releases = 0;
    std::function<void()> gone;
    QStringList told;
};

// Off, nothing asks for the voice: the speech module is never loaded.
TEST_F(ReadAloudTest, OffLoadsNoVoice)
{
    auto reader = makeReader();
    reader->pageStarted(kGreeting, ReadingPace::Normal);
    game.host().runFor(5000);
    EXPECT_EQ(game.host().madeVoice(), nullptr);
    EXPECT_FALSE(held);
}

// On from the store, the voice is asked for at the first page; a page is
// said as it begins, the speaker, a pause, then its lines as one text, and
// its automatic advance is held until the voice is done with it.
TEST_F(ReadAloudTest, EachPageIsSaidAsItBeginsAndHeldUntilSaid)
{
    turnOnInStore();
    auto reader = makeReader();
    EXPECT_EQ(game.host().madeVoice(), nullptr);
    game.host().runFor(1000);
    reader->pageStarted(kGreeting, ReadingPace::Normal);
    ASSERT_NE(game.host().madeVoice(), nullptr);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].text, kGreetingSaid);
    EXPECT_EQ(said()[0].at, 1000);
    EXPECT_TRUE(held);

    const qint64 length = SimVoice::kMsPerCharacter * kGreetingSaid.size();
    game.host().runFor(length - 1);
    EXPECT_TRUE(held);
    game.host().runFor(1);
    EXPECT_FALSE(held);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(said()[0].endedAt, 1000 + length);
    EXPECT_FALSE(said()[0].stopped);

    reader->pageStarted(kNarration, ReadingPace::Normal);
    EXPECT_EQ(said().back().text, kNarrationSaid);
}

// The next page says over the one before at once; the earlier voice ending
// lets go of nothing of the next page's.
TEST_F(ReadAloudTest, TheNextPageStopsTheOneBefore)
{
    turnOnInStore();
    auto reader = makeReader();
    reader->pageStarted(kGreeting, ReadingPace::Normal);
    game.host().runFor(400);
    reader->pageStarted(kNarration, ReadingPace::Normal);
    ASSERT_EQ(said().size(), 2u);
    EXPECT_EQ(said()[0].endedAt, 400);
    EXPECT_TRUE(said()[0].stopped);
    EXPECT_EQ(said()[1].at, 400);
    game.host().runFor(10);
    EXPECT_TRUE(held);
    EXPECT_EQ(releases, 0);
}

struct StopCase
{
    const char* name;
    std::function<void(ReadAloudTest&, ReadAloud&)> stop;
};

class ReadAloudStops : public ReadAloudTest, public ::testing::WithParamInterface<StopCase>
{
};

// Whatever ends the page's time on screen stops the voice at that very time,
// and nothing more is said until the next page.
TEST_P(ReadAloudStops, AtOnce)
{
    turnOnInStore();
    auto reader = makeReader();
    reader->pageStarted(kGreeting, ReadingPace::Normal);
    game.host().runFor(700);
    GetParam().stop(*this, *reader);
    ASSERT_FALSE(said().empty());
    EXPECT_EQ(said()[0].endedAt, 700);
    EXPECT_TRUE(said()[0].stopped);
    EXPECT_FALSE(held);
    game.host().runFor(10'000);
    EXPECT_FALSE(voice().isSpeaking());
}

const StopCase kStops[] = {
    {"the_page_goes", [](ReadAloudTest& test, ReadAloud&) { test.pageGoes(); }},
    {"the_window_closes", [](ReadAloudTest&, ReadAloud& reader) { reader.windowClosed(); }},
    {"skipping_starts_the_next_page",
     [](ReadAloudTest&, ReadAloud& reader) { reader.pageStarted(kNarration, ReadingPace::Skip); }},
    {"reading_at_once",
     [](ReadAloudTest&, ReadAloud& reader) {
         reader.pageStarted(kNarration, ReadingPace::AtOnce);
     }},
    {"turned_off", [](ReadAloudTest&, ReadAloud& reader) { reader.setOn(false, kNarration); }},
};
INSTANTIATE_TEST_SUITE_P(Stops, ReadAloudStops, ::testing::ValuesIn(kStops), CaseName());

// Turned on, the choice is kept in the store's own section and the page on
// screen is read at once; turned off, it is kept off.
TEST_F(ReadAloudTest, TurningOnReadsThePageOnScreenAndIsKept)
{
    auto reader = makeReader();
    reader->setOn(true, kNarration);
    EXPECT_TRUE(reader->isOn());
    EXPECT_TRUE(readSpeechSettings(game.store()).readAloud);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].text, kNarrationSaid);
    reader->setOn(false, MessagePage{});
    EXPECT_FALSE(readSpeechSettings(game.store()).readAloud);
    // A page with no text says nothing and holds nothing.
    reader->setOn(true, MessagePage{});
    EXPECT_EQ(said().size(), 1u);
    EXPECT_FALSE(held);
}

// The rate and volume kept in the store reach the voice, brought within
// -100 to 100; absent, the voice keeps the reader's own.
TEST_F(ReadAloudTest, RateAndVolumeComeFromTheStore)
{
    turnOnInStore();
    game.store().writeSetting(kApplication, kSpeechSection, kKeyVoiceRate, QStringLiteral("150"));
    auto reader = makeReader();
    reader->pageStarted(kGreeting, ReadingPace::Normal);
    EXPECT_EQ(voice().rate(), 100);
    EXPECT_EQ(voice().volume(), std::nullopt);
    reader->setVolume(-30);
    EXPECT_EQ(voice().volume(), -30);
    EXPECT_EQ(readSpeechSettings(game.store()).volume, -30);
}

// Without speech-dispatcher (or a Japanese voice) the reader is told why
// once for the whole run, however often it is turned on and in however many
// windows; and then no page is held for it.
TEST_F(ReadAloudTest, AVoiceThatCannotSpeakIsToldOfOnce)
{
    game.host().setVoiceProblem(QStringLiteral("speech-dispatcher に接続できません"));
    auto reader = makeReader();
    reader->setOn(true, kNarration);
    game.host().runFor(0);
    EXPECT_EQ(told, QStringList(QStringLiteral("speech-dispatcher に接続できません")));
    EXPECT_FALSE(held);

    reader->pageStarted(kGreeting, ReadingPace::Normal);
    EXPECT_FALSE(held);
    reader->setOn(false, MessagePage{});
    reader->setOn(true, kGreeting);
    reader.reset();
    auto nextWindow = makeReader();
    nextWindow->pageStarted(kGreeting, ReadingPace::Normal);
    game.host().runFor(1000);
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(held);
}

// A readings file the game ships with a line that cannot be read is told of
// once, when the voice is first asked for; its other lines are read.
TEST_F(ReadAloudTest, AProblemWithTheGameReadingsIsToldOnce)
{
    game.writeFile(QStringLiteral("dat/readings.txt"),
                   QStringLiteral("源三\tげんぞう\n汐田\n").toUtf8());
    auto reader = makeReader();
    reader->setOn(true, MessagePage{});
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("行番号: 2")));
    ASSERT_EQ(voice().readings().size(), 1);
    EXPECT_EQ(voice().readings()[0].kana, QStringLiteral("ゲンゾウ"));
    reader->setOn(false, MessagePage{});
    reader->setOn(true, MessagePage{});
    EXPECT_EQ(told.size(), 1);
}

} // namespace
} // namespace lumieno::testing
