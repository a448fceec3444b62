// The volume of the game's sounds: its curve of 3 dB a step, its steps and
// ends, and what the store's "sound" section holds, damaged or not.

#include "platform/store/settings_store.h"
#include "state/sound_settings.h"
#include "support/case_name.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace lumieno;

namespace {

// An in-memory store of one application, keyed by section and key.
class SectionStore : public SettingsStore
{
public:
    // The application is ignored, so only section and key decide what is found. A key stored with
    // an empty text returns that text; the default stands in only for a key that is missing.
    QString readSetting(const QString&, const QString& section, const QString& key,
                        const QString& defaultValue) override
    {
        const auto found = values.find({section, key});
        return found == values.end() ? defaultValue : found->second;
    }
    void writeSetting(const QString&, const QString& section, const QString& key,
                      const QString& value) override
    {
        values[{section, key}] = value;
    }

    // Public, so that a test can plant raw text and look at what was written without going through
    // the functions it is testing.
    std::map<std::pair<QString, QString>, QString> values;
};

// The factor is 20 because the gain multiplies the amplitude: 0.5 is about -6.02 dB. A gain of 0
// gives minus infinity, which is why volume 0 is not a case of the curve and has its own test.
double decibels(double gain)
{
    return 20.0 * std::log10(gain);
}

struct CurveCase
{
    const char* name;
    int volume;
    // Three for each 10 below full volume, as a negative number: volume 50 is five steps down, 5 *
    // -3 = -15.
    double decibels; // below the file's own level
};

class VolumeCurve : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(VolumeCurve, EachStepIsThreeDecibels)
{
    const CurveCase& c = GetParam();
    EXPECT_NEAR(decibels(volumeGain(c.volume)), c.decibels, 1e-9);
    EXPECT_DOUBLE_EQ((SoundSettings{c.volume, false}).gain(), volumeGain(c.volume));
    EXPECT_EQ((SoundSettings{c.volume, true}).gain(), 0.0) << "muted";
}

INSTANTIATE_TEST_SUITE_P(Steps, VolumeCurve,
                         ::testing::Values(CurveCase{"Full", 100, 0.0},
                                           CurveCase{"Ninety", 90, -3.0},
                                           CurveCase{"Half", 50, -15.0},
                                           CurveCase{"Quietest", 10, -27.0}),
                         CaseName());

// 0 % is silence; every step up from 10 % multiplies the amplitude alike.
TEST(SoundSettings, ZeroIsSilenceAndTheStepsAreAlike)
{
    EXPECT_EQ(volumeGain(0), 0.0);
    // Starts at 10 because the ratio from 0 would divide by zero, and ends before kMaxVolume so
    // that the upper volume of the last pair is still in range. Each ratio is 10^(3/20), about
    // 1.4125.
    for (int volume = 10; volume < SoundSettings::kMaxVolume; volume += SoundSettings::kStep)
        EXPECT_NEAR(volumeGain(volume + SoundSettings::kStep) / volumeGain(volume),
                    std::pow(10.0, 3.0 / 20.0), 1e-12)
            << volume;
}

// A step up or down stops at the ends and keeps the mute as it is.
TEST(SoundSettings, StepsStopAtTheEnds)
{
    // Both ends give back an equal value: 100 does not go to 110, nor 0 to -10. The two cases from
    // 40 show a step of 10 with the mute carried over, on and off.
    EXPECT_EQ((SoundSettings{100, false}).louder(), (SoundSettings{100, false}));
    EXPECT_EQ((SoundSettings{0, true}).quieter(), (SoundSettings{0, true}));
    EXPECT_EQ((SoundSettings{40, true}).louder(), (SoundSettings{50, true}));
    EXPECT_EQ((SoundSettings{40, false}).quieter(), (SoundSettings{30, false}));
}

struct StoredCase
{
    const char* name;
    QString volume; // absent when null
    QString mute;
    SoundSettings read;
};

class StoredSound : public ::testing::TestWithParam<StoredCase>
{
};

TEST_P(StoredSound, IsReadAsItWasMeant)
{
    const StoredCase& c = GetParam();
    SectionStore store;
    // The test is for null, not for empty: a null text leaves the key out of the store, so the
    // reader has to use its default.
    if (!c.volume.isNull())
        store.values[{kSoundSection, kKeyVolume}] = c.volume;
    if (!c.mute.isNull())
        store.values[{kSoundSection, kKeyMute}] = c.mute;
    EXPECT_EQ(readSoundSettings(store), c.read);
    EXPECT_TRUE(store.values.size() <= 2u) << "reading writes nothing";
}

// 74 goes down to 70 and 75 up to 80, the halfway value rounding upwards. Numbers out of range
// stop at the nearer end, 250 at 100 and -20 at 0, while text that is no number reads as full
// volume, the same as an absent key. Only "1" mutes; "yes" and "2" do not.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredSound,
    ::testing::Values(
        StoredCase{"Absent", QString(), QString(), {100, false}},
        StoredCase{"AStep", QStringLiteral("70"), QStringLiteral("0"), {70, false}},
        StoredCase{"Muted", QStringLiteral("30"), QStringLiteral("1"), {30, true}},
        StoredCase{"BetweenStepsToTheNearest", QStringLiteral("74"), QString(), {70, false}},
        StoredCase{"HalfwayUp", QStringLiteral("75"), QString(), {80, false}},
        StoredCase{"AboveTheRange", QStringLiteral("250"), QString(), {100, false}},
        StoredCase{"BelowTheRange", QStringLiteral("-20"), QString(), {0, false}},
        StoredCase{"Spaces", QStringLiteral(" 40 "), QString(), {40, false}},
        StoredCase{"NotANumber", QStringLiteral("loud"), QStringLiteral("yes"), {100, false}},
        StoredCase{"MuteOtherThanOne", QStringLiteral("60"), QStringLiteral("2"), {60, false}}),
    CaseName());

TEST(SoundSettings, WrittenInTheSoundSectionAndReadBack)
{
    SectionStore store;
    writeSoundSettings(store, {60, true});
    // The raw texts are checked before reading back, since a writer and a reader that shared the
    // same wrong key or section would still agree with each other. at() throws for a missing key,
    // where operator[] would add an empty one.
    EXPECT_EQ(store.values.at({kSoundSection, kKeyVolume}), QStringLiteral("60"));
    EXPECT_EQ(store.values.at({kSoundSection, kKeyMute}), QStringLiteral("1"));
    EXPECT_EQ(readSoundSettings(store), (SoundSettings{60, true}));
}

} // namespace
