#include "platform/host/event_loop_probe.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/wav_file.h"
#include "support/sound_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

const QString kPath = QStringLiteral("/game/snd/se.wav");

// A tenth of a second of silence at 8000 Hz.
QByteArray tenthOfASecond()
{
    return wavFile(std::vector<double>(800), 8000);
}

// The tenth of a second written to a file in the folder; empty when it
// cannot be written.
QString writtenClip(const QTemporaryDir& dir)
{
    const QString clip = dir.filePath(QStringLiteral("se.wav"));
    QFile file(clip);
    if (!file.open(QIODevice::WriteOnly) || file.write(tenthOfASecond()) < 0)
        return QString();
    return clip;
}

struct Playing
{
    explicit Playing(bool device = true)
    {
        auto output = std::make_unique<SoundCapture>(device);
        capture = output.get();
        player = std::make_unique<SoundPlayer>(std::move(output));
    }

    Result<int> play(const QByteArray& file = tenthOfASecond())
    {
        return player->play(file, kPath);
    }

    SoundCapture* capture = nullptr;
    std::unique_ptr<SoundPlayer> player;
};

} // namespace

// A fifth sound stops the oldest that still sounds, without deleting it or
// running the event loop (the voices run it as they go); a voice that has
// ended by itself makes room without stopping another.
TEST(SoundPlayer, AtMostFourSoundAtOnce)
{
    Playing playing;
    const auto& voices = playing.capture->voices();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(playing.play().ok());
    EXPECT_EQ(playing.capture->sounding(), 4);

    {
        const EventLoopProbe probe;
        ASSERT_TRUE(playing.play().ok());
        EXPECT_FALSE(probe.loopRan());
    }
    EXPECT_EQ(playing.capture->sounding(), 4);
    ASSERT_FALSE(voices[0].isNull()) << "the player deleted a voice";
    EXPECT_FALSE(voices[0]->sounding());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(voices[size_t(i)]->sounding()) << "voice " << i;

    // The third ends by itself: the next sound stops nothing.
    delete voices[2].data();
    ASSERT_TRUE(playing.play().ok());
    EXPECT_EQ(playing.capture->sounding(), 4);
    for (int i : {1, 3, 4, 5})
        EXPECT_TRUE(voices[size_t(i)]->sounding()) << "voice " << i;

    // Then the oldest sounding, the second, goes first.
    ASSERT_TRUE(playing.play().ok());
    EXPECT_FALSE(voices[1]->sounding());
    EXPECT_EQ(playing.capture->sounding(), 4);
    EXPECT_EQ(playing.player->voices(), 4u);

    // The voices go with the player and its output.
    const std::vector<QPointer<SoundVoice>> kept = voices;
    playing.player.reset();
    for (const QPointer<SoundVoice>& voice : kept)
        EXPECT_TRUE(voice.isNull());
}

// The volume reaches every voice that sounds at once, and each new one as it
// starts; a voice that has ended is left alone. Beyond 0 to 1 it is taken as
// the nearest end.
TEST(SoundPlayer, TheVolumeReachesTheVoicesSoundingAndThoseToCome)
{
    Playing playing;
    ASSERT_TRUE(playing.play().ok());
    ASSERT_TRUE(playing.play().ok());
    playing.capture->voices()[0]->stop();
    playing.player->setVolume(0.25);
    EXPECT_EQ(playing.capture->gains(), (std::vector<double>{1.0, 0.25}));
    ASSERT_TRUE(playing.play().ok());
    EXPECT_EQ(playing.capture->gains(), (std::vector<double>{1.0, 0.25, 0.25}));
    playing.player->setVolume(2.0);
    EXPECT_EQ(playing.capture->gains(), (std::vector<double>{1.0, 1.0, 1.0}));
    playing.player->setVolume(-1.0);
    EXPECT_EQ(playing.player->volume(), 0.0);
}

// The production host keeps the volume until the module is loaded at the
// first sound, and hands it on then.
TEST(QtHostSound, TheVolumeSetBeforeTheFirstSoundReachesIt)
{
    QTemporaryDir dir;
    const QString clip = writtenClip(dir);
    ASSERT_FALSE(clip.isEmpty());
    CapturingHost capturing;
    capturing.host.setSoundVolume(0.5);
    EXPECT_EQ(capturing.playersMade, 0) << "nothing is loaded for the volume";
    ASSERT_TRUE(capturing.host.playSound(clip, SoundMode::Async).ok());
    ASSERT_NE(capturing.capture, nullptr);
    EXPECT_EQ(capturing.capture->gains(), std::vector<double>{0.5});
    capturing.host.setSoundVolume(0.1);
    EXPECT_EQ(capturing.capture->gains(), std::vector<double>{0.1});
}

// A file that does not decode starts nothing and stops nothing.
TEST(SoundPlayer, ARefusedFileStartsNothing)
{
    Playing playing;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(playing.play().ok());
    const Result<int> refused = playing.play(QByteArray("RIFF\0\0\0\0WAVE", 12));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.reason(), Failure::Reason::Damaged);
    EXPECT_EQ(playing.capture->clips().size(), 4u);
    EXPECT_EQ(playing.capture->sounding(), 4);
}

// Without an audio device nothing sounds, and the story still waits the
// clip's length.
TEST(SoundPlayer, WithoutAnAudioDeviceTheLengthStillCounts)
{
    Playing playing(false);
    const Result<int> played = playing.play();
    ASSERT_TRUE(played.ok());
    EXPECT_EQ(played.value(), 100);
    EXPECT_EQ(playing.player->voices(), 0u);
}

// The production host reads the file itself, by the program's file rules,
// and makes the player (loads the sound module) only when a sound first
// plays.
TEST(QtHostSound, TheModuleIsLoadedAtTheFirstSoundThatPlays)
{
    QTemporaryDir dir;
    const QString clip = writtenClip(dir);
    ASSERT_FALSE(clip.isEmpty());
    const QString pipe = dir.filePath(QStringLiteral("pipe.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    CapturingHost playing;
    // A missing file lasts nothing and is no failure; a named pipe is refused
    // at once, unread.
    const Result<int> missing = playing.host.playSound(dir.filePath("none.wav"), SoundMode::Wait);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.value(), 0);
    const Result<int> fromAPipe = playing.host.playSound(pipe, SoundMode::Wait);
    ASSERT_FALSE(fromAPipe.ok());
    EXPECT_EQ(fromAPipe.reason(), Failure::Reason::NotAFile);
    EXPECT_EQ(playing.playersMade, 0);

    for (int i = 0; i < 2; ++i) {
        const Result<int> played = playing.host.playSound(clip, SoundMode::Async);
        ASSERT_TRUE(played.ok());
        EXPECT_EQ(played.value(), 100);
    }
    EXPECT_EQ(playing.playersMade, 1);
    EXPECT_EQ(playing.capture->clips().size(), 2u);
}
