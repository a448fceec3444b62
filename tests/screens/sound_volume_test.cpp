// The volume of the game's sounds in the game window, on simulated time: the
// keys step it and it is kept; the tag tells it for a moment; it reaches a
// sound already playing at once; mute and the game's own sound off together.

#include "platform/host/timer.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/sound_volume.h"
#include "screens/widgets/reading_indicator.h"
#include "script/runner_fixture.h"
#include "state/sound_settings.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace lumieno {

void PrintTo(const SimHost::Sound::Level& level, std::ostream* out)
{
    *out << "{" << level.at << " ms, gain " << level.gain << "}";
}

namespace testing {
namespace {

using Level = SimHost::Sound::Level;

void sendKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    holdKey(window, key, modifiers);
    releaseKey(window, key, modifiers);
}

class VolumeTest : public RunnerTest
{
protected:
    const SoundSettings& volume() const { return window->volume().settings(); }
    ReadingIndicator& tag() const { return window->reader().indicator(); }
    QString stored(const QString& key)
    {
        return fixture.store().readSetting(kApplication, kSoundSection, key, QString());
    }
    // A background sound of 10 s under a page that waits.
    void openOverALongSound()
    {
        fixture.state().SoundUse = 1;
        fixture.writeSound(QStringLiteral("long.wav"), 10'000);
        fixture.writeScenario(0, {QStringLiteral("2 long.wav"), QStringLiteral("8 1 ,聞こえる")});
        open();
        ASSERT_TRUE(runUntilWaiting());
        ASSERT_EQ(fixture.host().sounds().size(), 1u);
    }
};

// Minus three times and plus once: 80 %, kept in the store's "sound"
// section; the tag says so for 1.5 s and is gone again. Neither key goes
// past its end: at 100 % plus does nothing (and goes on as if unbound).
TEST_F(VolumeTest, TheKeysStepTheVolumeKeepItAndTellIt)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,聞こえる")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    EXPECT_FALSE(window->reader().actions().isEnabled(ReaderAction::VolumeUp));
    for (int press = 0; press < 3; ++press)
        sendKey(*window, Qt::Key_Minus);
    sendKey(*window, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(volume().volume, 80);
    EXPECT_EQ(stored(kKeyVolume), QStringLiteral("80"));
    EXPECT_EQ(stored(kKeyMute), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(fixture.host().soundVolume(), volumeGain(80));
    EXPECT_TRUE(tag().isVisible());
    EXPECT_EQ(tag().text(), QStringLiteral("音量 80%"));
    fixture.host().runFor(ReadingIndicator::kNoticeMs - 1);
    EXPECT_TRUE(tag().isVisible());
    fixture.host().runFor(1);
    EXPECT_FALSE(tag().isVisible()) << "a reader who never skipped sees no tag";

    sendKey(*window, Qt::Key_M);
    EXPECT_TRUE(volume().muted);
    EXPECT_EQ(tag().text(), QStringLiteral("消音"));
    EXPECT_EQ(fixture.host().soundVolume(), 0.0);
    // Louder again ends the mute.
    sendKey(*window, Qt::Key_Equal);
    EXPECT_EQ(volume(), (SoundSettings{90, false}));
    EXPECT_EQ(readSoundSettings(fixture.store()), (SoundSettings{90, false}));
}

// The tag goes back to what it told before once the notice has stood.
TEST_F(VolumeTest, TheTagTellsTheAutomaticAdvanceAgainAfterTheNotice)
{
    fixture.writeScenario(0, {QStringLiteral("8 1 ,一"), QStringLiteral("8 1 ,二")});
    open();
    ASSERT_TRUE(runUntilWaiting());
    sendKey(*window, Qt::Key_A);
    ASSERT_EQ(tag().text(), QStringLiteral("オート"));
    sendKey(*window, Qt::Key_Minus);
    EXPECT_EQ(tag().text(), QStringLiteral("音量 90%"));
    fixture.host().runFor(ReadingIndicator::kNoticeMs);
    EXPECT_EQ(tag().text(), QStringLiteral("オート"));
}

// A sound already playing takes each change at once, as the simulated host
// records it; a sound started later starts at the volume.
TEST_F(VolumeTest, ASoundAlreadyPlayingTakesTheVolumeAtOnce)
{
    openOverALongSound();
    const qint64 started = fixture.host().sounds()[0].at;
    fixture.host().runFor(1000);
    const qint64 quieter = now();
    sendKey(*window, Qt::Key_Minus);
    fixture.host().runFor(500);
    const qint64 muted = now();
    sendKey(*window, Qt::Key_M);
    fixture.host().runFor(500);
    const qint64 heard = now();
    sendKey(*window, Qt::Key_M);
    EXPECT_EQ(
        fixture.host().sounds()[0].levels,
        (std::vector<Level>{
            {started, 1.0}, {quieter, volumeGain(90)}, {muted, 0.0}, {heard, volumeGain(90)}}));
}

// Opened with a volume kept from before, the window's first sound starts at it.
TEST_F(VolumeTest, TheKeptVolumeIsTheFirstSoundsVolume)
{
    writeSoundSettings(fixture.store(), {50, false});
    openOverALongSound();
    ASSERT_FALSE(fixture.host().sounds()[0].levels.empty());
    EXPECT_DOUBLE_EQ(fixture.host().sounds()[0].levels.front().gain, volumeGain(50));
    EXPECT_NEAR(volumeGain(50), 0.1778, 0.0001); // -15 dB
}

struct SoundCase
{
    const char* name;
    qint16 soundUse; // the settings dialog's ON (1) or OFF (0)
    SoundSettings volume;
    bool plays;
    double gain;
};

class SoundUseAndVolume : public VolumeTest, public ::testing::WithParamInterface<SoundCase>
{
};

// The game's own sound off plays nothing, whatever the volume; on, a sound
// plays at the volume, muted or at 0 % silently, and reading waits its
// length all the same.
TEST_P(SoundUseAndVolume, TogetherDecideWhatIsHeard)
{
    const SoundCase& c = GetParam();
    writeSoundSettings(fixture.store(), c.volume);
    fixture.state().SoundUse = c.soundUse;
    fixture.writeSound(QStringLiteral("se.wav"), 700);
    fixture.writeScenario(0, {QStringLiteral("1 se.wav"), QStringLiteral("8 1 ,あと")});
    open();
    fixture.host().runFor(100); // the start timer: the sound's line
    const qint64 soundAt = now();
    ASSERT_TRUE(runUntilWaiting());
    const std::vector<SimHost::Sound>& sounds = fixture.host().sounds();
    if (!c.plays) {
        EXPECT_TRUE(sounds.empty());
        return;
    }
    ASSERT_EQ(sounds.size(), 1u);
    ASSERT_EQ(sounds[0].levels.size(), 1u);
    EXPECT_DOUBLE_EQ(sounds[0].levels[0].gain, c.gain);
    EXPECT_GE(now(), soundAt + 700) << "reading waited the sound's length";
}

INSTANTIATE_TEST_SUITE_P(Table, SoundUseAndVolume,
                         ::testing::Values(SoundCase{"OnAtFull", 1, {100, false}, true, 1.0},
                                           SoundCase{
                                               "OnAtHalf", 1, {50, false}, true, volumeGain(50)},
                                           SoundCase{"OnMuted", 1, {80, true}, true, 0.0},
                                           SoundCase{"OnAtZero", 1, {0, false}, true, 0.0},
                                           SoundCase{"OffAtFull", 0, {100, false}, false, 0.0},
                                           SoundCase{"OffMuted", 0, {100, true}, false, 0.0}),
                         CaseName());

} // namespace
} // namespace testing
} // namespace lumieno
