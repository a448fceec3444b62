/*
 * Checks how the view settings, a scale and a full-screen flag, are kept in a settings store and
 * read back. An in-memory store stands in for the platform's own; it checks the application name
 * on each call and logs each write in order. One table writes settings, compares the log and reads
 * the same store back. The other puts raw text straight into the store and checks what reading
 * makes of absent, padded or damaged values.
 */
#include "platform/settings_store.h"
#include "state/view_settings.h"
#include "support/case_name.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace lumieno;

namespace {

// An in-memory store keyed by section and key, with the sections written.
class SectionStore : public SettingsStore
{
public:
    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) override
    {
        EXPECT_EQ(application, "lumieno");
        // The default is given only for a key that is absent. A key stored with empty text gives
        // that empty text, so the reader itself has to deal with it, as the ScaleEmpty case needs.
        const auto found = values.find({section, key});
        return found == values.end() ? defaultValue : found->second;
    }
    void writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value) override
    {
        EXPECT_EQ(application, "lumieno");
        values[{section, key}] = value;
        // The + operators bind tighter than <<, so each write adds a single entry such as
        // "view/Scale=1". Writing a key twice leaves one value in the map but two entries here.
        writes << section + QLatin1Char('/') + key + QLatin1Char('=') + value;
    }

    std::map<std::pair<QString, QString>, QString> values;
    QStringList writes;
};

struct RoundTrip
{
    const char* name;
    ViewSettings settings;
    QStringList writes;
};

class ViewSettingsRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(ViewSettingsRoundTrip, WrittenInTheViewSectionAndReadBack)
{
    SectionStore store;
    writeViewSettings(store, GetParam().settings);
    // The lists are compared in order, so the scale has to be written before the full-screen flag,
    // and nothing else may be written.
    EXPECT_EQ(store.writes, GetParam().writes);
    EXPECT_EQ(readViewSettings(store), GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewSettingsRoundTrip,
    ::testing::Values(
        RoundTrip{"Scale1Windowed", {1, false}, {"view/Scale=1", "view/Full_screen=0"}},
        RoundTrip{"Scale2FullScreen", {2, true}, {"view/Scale=2", "view/Full_screen=1"}},
        RoundTrip{"Scale3Windowed", {3, false}, {"view/Scale=3", "view/Full_screen=0"}},
        RoundTrip{"Scale4FullScreen", {4, true}, {"view/Scale=4", "view/Full_screen=1"}}),
    CaseName());

struct Stored
{
    const char* name;
    const char* scale;      // nullptr: absent
    const char* fullScreen; // nullptr: absent
    ViewSettings read;
};

class StoredView : public ::testing::TestWithParam<Stored>
{
};

TEST_P(StoredView, DamagedValuesReadAsScaleOneWindowed)
{
    SectionStore store;
    // The values go into the map directly, not through writeSetting, so the log stays empty until
    // the code under test writes something. A nullptr leaves the key out altogether, which differs
    // from storing "".
    if (GetParam().scale)
        store.values[{"view", "Scale"}] = QString::fromUtf8(GetParam().scale);
    if (GetParam().fullScreen)
        store.values[{"view", "Full_screen"}] = QString::fromUtf8(GetParam().fullScreen);
    // The game's own section never stands for the view.
    store.values[{"setting", "Scale"}] = QStringLiteral("3");
    EXPECT_EQ(readViewSettings(store), GetParam().read);
    // Reading must not repair a damaged value by writing it back.
    EXPECT_TRUE(store.writes.isEmpty());
}

// Each value falls back by itself: "big" with "1" gives scale 1 and still full screen, and "2"
// with "yes" keeps scale 2 but windowed. A scale out of range becomes 1 and is not clamped to the
// nearest, so 5 reads as 1, not 4; nor is "2.5" cut down to 2. "99999999999" does not fit in 32
// bits.
INSTANTIATE_TEST_SUITE_P(Values, StoredView,
                         ::testing::Values(Stored{"Absent", nullptr, nullptr, {1, false}},
                                           Stored{"Valid", "3", "1", {3, true}},
                                           Stored{"BlanksAround", " 2 ", "\t1", {2, true}},
                                           Stored{"ScaleNotANumber", "big", "1", {1, true}},
                                           Stored{"ScaleEmpty", "", "0", {1, false}},
                                           Stored{"ScaleZero", "0", "0", {1, false}},
                                           Stored{"ScaleFive", "5", "0", {1, false}},
                                           Stored{"ScaleNegative", "-2", "0", {1, false}},
                                           Stored{"ScaleFraction", "2.5", "0", {1, false}},
                                           Stored{"ScaleHuge", "99999999999", "0", {1, false}},
                                           Stored{"FullScreenTwo", "2", "2", {2, false}},
                                           Stored{"FullScreenWord", "2", "yes", {2, false}},
                                           Stored{"FullScreenNegative", "2", "-1", {2, false}},
                                           Stored{"BothDamaged", "x", "y", {1, false}}),
                         CaseName());

} // namespace
