/*
 * Checks how the game's settings and the reader's progress pass between a GameState and a settings
 * store. LoadSettings fills the state and puts a default in place of a value that is absent or
 * damaged, SaveSettings writes the five settings back, and ResetGameState restores defaults in
 * memory alone. Progress goes by its own functions and is clamped rather than replaced by a
 * default. Most tests use a MemoryStore, whose record of writes shows what was written and in how
 * many batches; one goes through a real ini file.
 */
#include "platform/store/ini_settings_store.h"
#include "state/chara_name.h"
#include "state/game_state.h"
#include "support/case_name.h"
#include "support/memory_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// The five stored settings taken out of a GameState, so that a test can compare them in one step
// and the fields outside them by themselves.
struct Settings
{
    QString name;
    qint16 speed, type, timer, sound;
    bool operator==(const Settings&) const = default;
};

Settings settingsOf(const GameState& state)
{
    return {state.CharaName, state.MessageSpeed, state.MessageType, state.MessageTimer,
            state.SoundUse};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Settings; without it a failure would print raw bytes.
void PrintTo(const Settings& s, std::ostream* os)
{
    *os << s.name.toStdString() << " " << s.speed << " " << s.type << " " << s.timer << " "
        << s.sound;
}

} // namespace

TEST(GameState, AnEmptyStoreGivesTheDefaults)
{
    MemoryStore store;
    GameState state;
    // Values other than the defaults, so that a load which reset them would show.
    state.CurrentChapter = 4;
    state.ReplayMode = 1;
    LoadSettings(state, store);
    EXPECT_EQ(settingsOf(state), (Settings{"レヴィアタン", 1, 0, 3, 1}));
    EXPECT_EQ(readStoredProgress(store), 0);
    // Loading touches neither the chapter nor the replay flag, and never writes.
    EXPECT_EQ(state.CurrentChapter, 4);
    EXPECT_EQ(state.ReplayMode, 1);
    EXPECT_TRUE(store.writes.isEmpty());
}

TEST(GameState, SavingAfterLoadingAnEmptyStoreWritesTheFiveKeys)
{
    QTemporaryDir dir;
    IniSettingsStore store(dir.path());
    GameState state;
    LoadSettings(state, store);
    SaveSettings(state, store);

    // The store is still open here, so the text must have reached the disk by the time
    // SaveSettings returns.
    QFile file(store.filePath("lumieno"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The newline is part of what is looked for; without it "Message_speed=1" would also match a
    // value of 10.
    for (const char* line : {"Chara_nm=レヴィアタン\n", "Message_speed=1\n", "Message_type=0\n",
                             "Message_timer=3\n", "Sound_use=1\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Chapter_no")) << text.toStdString();

    // The file shows that the lines are there; the memory store also shows their order and that no
    // other key is written.
    MemoryStore memory;
    SaveSettings(state, memory);
    EXPECT_EQ(memory.writtenKeys(), (QStringList{"Chara_nm", "Message_speed", "Message_type",
                                                 "Message_timer", "Sound_use"}));
}

TEST(GameState, ResetGivesDefaultsInMemoryAndLeavesTheStore)
{
    MemoryStore store;
    // Assigning through setting() does not count as a write, which the check of store.writes at
    // the end depends on.
    store.setting("Message_speed") = "3";
    store.setting("Sound_use") = "0";
    store.setting("Chara_nm") = "ミナ";
    GameState state;
    LoadSettings(state, store);
    EXPECT_EQ(settingsOf(state), (Settings{"ミナ", 3, 0, 3, 0}));
    state.CurrentChapter = 3;
    state.ReplayMode = 1;
    // The cast and the transparent colour are not part of what a reset clears, so they must come
    // through it unchanged.
    state.CastCount = 2;
    state.CastCodes[2] = 7;
    state.TransparentColor = qRgb(255, 0, 128);

    ResetGameState(state);
    EXPECT_EQ(settingsOf(state), (Settings{"レヴィアタン", 1, 0, 3, 1}));
    EXPECT_EQ(state.CurrentChapter, 0);
    EXPECT_EQ(state.ReplayMode, 0);
    EXPECT_EQ(state.CastCount, 2);
    EXPECT_EQ(state.CastCodes[2], 7);
    EXPECT_EQ(state.TransparentColor, qRgb(255, 0, 128));
    EXPECT_EQ(store.setting("Message_speed"), "3");
    EXPECT_EQ(store.setting("Sound_use"), "0");
    EXPECT_TRUE(store.writes.isEmpty());
}

TEST(GameState, NegativeAndOddSoundValuesRoundTrip)
{
    MemoryStore store;
    GameState state;
    ResetGameState(state);
    // The sound value is kept as the number it is, not reduced to 0 or 1: both -5 and 2 must come
    // back as they were.
    state.SoundUse = -5;
    SaveSettings(state, store);
    EXPECT_EQ(store.setting("Sound_use"), "-5");
    GameState loaded;
    LoadSettings(loaded, store);
    EXPECT_EQ(loaded.SoundUse, -5);

    store.setting("Sound_use") = "2";
    LoadSettings(loaded, store);
    EXPECT_EQ(loaded.SoundUse, 2);
    SaveSettings(loaded, store);
    EXPECT_EQ(store.setting("Sound_use"), "2");
}

namespace {

struct DamagedCase
{
    const char* key;
    QString text;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.key << "=\"" << c.text.toStdString() << '"';
}

class DamagedValue : public ::testing::TestWithParam<DamagedCase>
{
};

} // namespace

// A damaged value gives that key's default; the other keys keep theirs.
TEST_P(DamagedValue, FallsBackToTheKeysDefault)
{
    MemoryStore store;
    // Each value differs from its key's default (2 for 1, 1 for 0, 7 for 3, 0 for 1), so a key
    // that falls back can be told from one that is kept. The first pair names its type because the
    // bare braces after it cannot be deduced.
    for (const auto& [key, text] : {std::pair<const char*, const char*>{"Message_speed", "2"},
                                    {"Message_type", "1"},
                                    {"Message_timer", "7"},
                                    {"Sound_use", "0"}})
        store.setting(QString::fromUtf8(key)) = QString::fromUtf8(text);
    store.setting(GetParam().key) = GetParam().text;
    const Settings defaults{"レヴィアタン", 1, 0, 3, 1};
    Settings expected{"レヴィアタン", 2, 1, 7, 0};
    const QString key = GetParam().key;
    if (key == "Message_speed")
        expected.speed = defaults.speed;
    else if (key == "Message_type")
        expected.type = defaults.type;
    else if (key == "Message_timer")
        expected.timer = defaults.timer;
    else
        expected.sound = defaults.sound;

    GameState state;
    LoadSettings(state, store);
    EXPECT_EQ(settingsOf(state), expected);
}

// Besides text that is no integer, the table has numbers that do not fit in 16 bits (40000) and
// numbers outside a key's own range: 7 is refused as a speed, though the test stores it as a good
// timer.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedValue,
    ::testing::Values(DamagedCase{"Message_speed", "fast"}, DamagedCase{"Message_speed", ""},
                      DamagedCase{"Message_speed", "40000"}, DamagedCase{"Message_speed", "7"},
                      DamagedCase{"Message_speed", "-1"}, DamagedCase{"Message_type", "2"},
                      DamagedCase{"Message_type", "1.0"}, DamagedCase{"Message_timer", "0"},
                      DamagedCase{"Message_timer", "11"}, DamagedCase{"Message_timer", ""},
                      DamagedCase{"Sound_use", "on"}, DamagedCase{"Sound_use", "40000"},
                      DamagedCase{"Sound_use", ""}),
    [](const ::testing::TestParamInfo<DamagedCase>& damaged) {
        // Test names must be unique within the suite, and texts such as "40000" and "" occur under
        // several keys, so the key goes in front.
        return std::string(damaged.param.key) + "_" + textCaseName(damaged.param.text);
    });

TEST(GameState, StoredProgressIsClampedToTheChapters)
{
    // Numbers are clamped to 0 to 5, even one too large for 16 bits: "99999" gives 5, where a
    // setting would fall back to its default. Text that is no integer, such as "2.5", gives 0.
    const std::pair<QString, qint16> cases[] = {
        {"0", 0},  {"3", 3},   {"5", 5},     {"abc", 0},    {"", 0},    {"9", 5},
        {"-2", 0}, {" 4 ", 4}, {"99999", 5}, {"-99999", 0}, {"2.5", 0},
    };
    for (const auto& [text, chapter] : cases) {
        MemoryStore store;
        store.setting("Chapter_no") = text;
        EXPECT_EQ(readStoredProgress(store), chapter) << text.toStdString();
        EXPECT_TRUE(store.writes.isEmpty());
    }
}

TEST(GameState, ProgressIsWrittenAsDecimalText)
{
    MemoryStore store;
    writeStoredProgress(store, 4);
    EXPECT_EQ(store.setting("Chapter_no"), "4");
    EXPECT_EQ(readStoredProgress(store), 4);
    EXPECT_EQ(store.writtenKeys(), QStringList{"Chapter_no"});
}

// The five settings are one write, and the end of a chapter writes the
// progress with them, in the same write.
TEST(GameState, SavesAreSingleWrites)
{
    MemoryStore store;
    GameState state;
    ResetGameState(state);
    SaveSettings(state, store);
    // The chapter written comes from the argument: after the reset state.CurrentChapter is 0, yet
    // 3 is stored.
    saveProgressAndSettings(state, store, 3);
    EXPECT_EQ(store.batches,
              (QStringList{"Chara_nm Message_speed Message_type Message_timer Sound_use",
                           "Chapter_no Chara_nm Message_speed Message_type Message_timer "
                           "Sound_use"}));
    EXPECT_EQ(store.setting("Chapter_no"), "3");
    EXPECT_EQ(store.setting("Chara_nm"), "レヴィアタン");
}

// A stored name longer than the name box can show is shortened as it is read.
TEST(GameState, AnOverlongStoredNameIsShortened)
{
    MemoryStore store;
    store.setting("Chara_nm") = QString(100000, QChar(0x540D));
    GameState state;
    LoadSettings(state, store);
    // The first kMaxNameLength characters are kept in memory, and the long name in the store is
    // not rewritten.
    EXPECT_EQ(state.CharaName, QString(kMaxNameLength, QChar(0x540D)));
    EXPECT_TRUE(store.writes.isEmpty());
}
