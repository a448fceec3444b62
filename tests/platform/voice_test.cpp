// The voice the hosts give: made once, the first time it is asked for, with
// the game's own readings; and the voice of a host without the speech module,
// which says nothing and tells why once.

#include "platform/host/qt_host.h"
#include "platform/host/sim_host.h"
#include "platform/speech/silent_voice.h"
#include "platform/speech/sim_voice.h"
#include "support/game_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace lumieno {
namespace {

// The production host makes its voice (loads the speech module) only when
// reading aloud first asks for it, once, and hands it the game's readings.
TEST(QtHostVoice, IsMadeOnceWhenFirstAskedForWithTheGameReadings)
{
    testing::GameFixture game;
    game.writeFile(QStringLiteral("dat/readings.txt"), QStringLiteral("源三\tげんぞう\n").toUtf8());
    int made = 0;
    QtHost host(game.folder(), {}, {}, [&]() -> std::unique_ptr<Voice> {
        ++made;
        return std::make_unique<SimVoice>(game.host(), std::nullopt);
    });
    EXPECT_EQ(made, 0);
    Voice& voice = host.voice();
    EXPECT_EQ(&host.voice(), &voice);
    EXPECT_EQ(made, 1);
    const Readings& readings = static_cast<SimVoice&>(voice).readings();
    ASSERT_EQ(readings.size(), 1);
    EXPECT_EQ(readings[0].written, QStringLiteral("源三"));
    EXPECT_EQ(readings[0].kana, QStringLiteral("ゲンゾウ"));
}

// A voice that cannot speak says nothing: what it is given is done at the
// next turn. Why it cannot is told once, to the first handler that listens,
// and never to a later one.
TEST(SilentVoice, SaysNothingAndTellsWhyOnce)
{
    SimHost host;
    SilentVoice voice(host, QStringLiteral("speech-dispatcher がありません"));
    EXPECT_FALSE(voice.canSpeak());
    bool done = false;
    voice.say(QStringLiteral("こんにちは"), [&] { done = true; });
    EXPECT_FALSE(done);
    host.runFor(0);
    EXPECT_TRUE(done);

    QStringList first;
    QStringList second;
    voice.setNoticeHandler([&](const QString& notice) { first << notice; });
    voice.setNoticeHandler([&](const QString& notice) { second << notice; });
    EXPECT_EQ(first, QStringList(QStringLiteral("speech-dispatcher がありません")));
    EXPECT_TRUE(second.isEmpty());
}

} // namespace
} // namespace lumieno
