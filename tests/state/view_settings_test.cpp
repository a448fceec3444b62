/*
 * Checks how the scale, the full-screen flag and the whole-scales flag travel between ViewSettings
 * and the texts of the "view" section. One table writes settings, compares the exact texts and
 * then reads them back from the same store. The other plants raw texts straight into the store's
 * map, past writeSetting, so that its list of writes stays empty unless the reader itself writes.
 * Both run on a fresh MemoryStore for each case.
 */
#include "state/view_settings.h"
#include "support/case_name.h"
#include "support/memory_store.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

struct RoundTrip
{
    const char* name;
    ViewSettings settings;
    // Compared as a whole list, so the order of the three writes counts as well as their texts.
    QStringList writes;
};

class ViewSettingsRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(ViewSettingsRoundTrip, WrittenInTheViewSectionAndReadBack)
{
    MemoryStore store;
    writeViewSettings(store, GetParam().settings);
    EXPECT_EQ(store.writes, GetParam().writes);
    EXPECT_EQ(readViewSettings(store), GetParam().settings);
}

// Rows that give two values leave the whole-scales flag at its default, which is written as 0. A
// whole scale is written without a decimal point, "3" and not "3.0".
INSTANTIATE_TEST_SUITE_P(
    Views, ViewSettingsRoundTrip,
    ::testing::Values(RoundTrip{"Scale1Windowed",
                                {1, false},
                                {"view/Scale=1", "view/Full_screen=0", "view/Whole_scale=0"}},
                      RoundTrip{"Scale2FullScreen",
                                {2, true},
                                {"view/Scale=2", "view/Full_screen=1", "view/Whole_scale=0"}},
                      RoundTrip{"Scale3Windowed",
                                {3, false},
                                {"view/Scale=3", "view/Full_screen=0", "view/Whole_scale=0"}},
                      RoundTrip{"Scale4FullScreen",
                                {4, true},
                                {"view/Scale=4", "view/Full_screen=1", "view/Whole_scale=0"}},
                      // A step between two whole scales keeps its decimal point.
                      RoundTrip{"Scale1Point25",
                                {1.25, false},
                                {"view/Scale=1.25", "view/Full_screen=0", "view/Whole_scale=0"}},
                      RoundTrip{"Scale1Point5FullScreen",
                                {1.5, true},
                                {"view/Scale=1.5", "view/Full_screen=1", "view/Whole_scale=0"}},
                      RoundTrip{"WholeScalesOnly",
                                {3, true, true},
                                {"view/Scale=3", "view/Full_screen=1", "view/Whole_scale=1"}}),
    CaseName());

struct Stored
{
    const char* name;
    const char* scale;      // nullptr: absent
    const char* fullScreen; // nullptr: absent
    ViewSettings read;
    // Last and with a default, so that the rows that are not about this flag can leave it out.
    const char* wholeScale = nullptr; // nullptr: absent
};

class StoredView : public ::testing::TestWithParam<Stored>
{
};

TEST_P(StoredView, DamagedValuesReadAsScaleOneWindowed)
{
    MemoryStore store;
    // A null pointer leaves the key out, while "" stores an empty text; "Absent" and "ScaleEmpty"
    // are therefore different cases, though both read as scale 1.
    if (GetParam().scale)
        store.values[{"view", "Scale"}] = QString::fromUtf8(GetParam().scale);
    if (GetParam().fullScreen)
        store.values[{"view", "Full_screen"}] = QString::fromUtf8(GetParam().fullScreen);
    if (GetParam().wholeScale)
        store.values[{"view", "Whole_scale"}] = QString::fromUtf8(GetParam().wholeScale);
    // The game's own section never stands for the view.
    store.values[{"setting", "Scale"}] = QStringLiteral("3");
    // The 3 planted under "setting" differs from the expected scale wherever the view has no valid
    // scale of its own: in "Absent", a reader that fell back to that section would return 3
    // instead of 1.
    EXPECT_EQ(readViewSettings(store), GetParam().read);
    // A damaged value is replaced only in what is returned; reading must not repair the store.
    EXPECT_TRUE(store.writes.isEmpty());
}

// Each value is judged by itself: "big" with "1" gives scale 1 and still full screen. A number is
// not enough for a scale: 2.5 and 1.3 are no steps and read as 1, as do 0 and 5. The spelling
// counts too, for "1.50" and "2.0" are accepted but "1.", "1e0" and "+2" are not. The whole-scales
// flag acts on the scale as it is read: 1.5 becomes 1 with "1", but stays 1.5 with the damaged
// "2".
INSTANTIATE_TEST_SUITE_P(
    Values, StoredView,
    ::testing::Values(
        Stored{"Absent", nullptr, nullptr, {1, false}}, Stored{"Valid", "3", "1", {3, true}},
        Stored{"BlanksAround", " 2 ", "\t1", {2, true}},
        Stored{"ScaleNotANumber", "big", "1", {1, true}}, Stored{"ScaleEmpty", "", "0", {1, false}},
        Stored{"ScaleZero", "0", "0", {1, false}}, Stored{"ScaleFive", "5", "0", {1, false}},
        Stored{"ScaleNegative", "-2", "0", {1, false}},
        Stored{"ScaleFraction", "2.5", "0", {1, false}},
        Stored{"ScaleHuge", "99999999999", "0", {1, false}},
        Stored{"FullScreenTwo", "2", "2", {2, false}},
        Stored{"FullScreenWord", "2", "yes", {2, false}},
        Stored{"FullScreenNegative", "2", "-1", {2, false}},
        Stored{"BothDamaged", "x", "y", {1, false}},
        // The steps between whole scales.
        Stored{"OnePointTwoFive", "1.25", "0", {1.25, false}},
        Stored{"OnePointFive", "1.5", "1", {1.5, true}},
        Stored{"OnePointFiveZero", "1.50", "0", {1.5, false}},
        Stored{"TwoPointZero", "2.0", "0", {2, false}}, Stored{"NoStep", "1.3", "0", {1, false}},
        Stored{"DotAlone", "1.", "0", {1, false}}, Stored{"Exponent", "1e0", "0", {1, false}},
        Stored{"Plus", "+2", "0", {1, false}}, Stored{"Comma", "1,5", "0", {1, false}},
        // Kept to whole scales: a step between
        // two of them reads as 1.
        Stored{"WholeOnly", "3", "1", {3, true, true}, "1"},
        Stored{"WholeOnlyStep", "1.5", "0", {1, false, true}, "1"},
        Stored{"WholeFlagDamaged", "1.5", "0", {1.5, false}, "2"}),
    CaseName());

} // namespace
