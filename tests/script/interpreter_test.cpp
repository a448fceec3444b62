/*
 * Feeds single scenario lines to a real interpreter and checks what each one did to the game
 * around it. A small game folder with flat-coloured pictures and one sound is built for each test,
 * and a line is run until whatever it set going has ended on the simulated clock. The effects are
 * then read from several places: the line's result and error, pixels of the composed scene, the
 * two timers, the sounds the host was asked for and the calls recorded by the fake stage. State
 * carries over between lines of one test, so loops that run several cases reset what would hide a
 * failure.
 */
#include "executed_line.h"
#include "fake_stage.h"
#include "platform/host/timer.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "script/interpreter.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// One interpreter over a small game of its own, with a recording stage.
class InterpreterTest : public ::testing::Test
{
protected:
    InterpreterTest()
        : messages(fixture.host(), fixture.state()),
          scene(fixture.state(), messages, fixture.folder()), tmWait(fixture.host().createTimer()),
          tmAuto(fixture.host().createTimer()),
          interpreter({fixture.host(), fixture.state(), scene, messages, stage, *tmWait, *tmAuto})
    {
        // The reset comes first so that it cannot undo the message speed set after it.
        ResetGameState(fixture.state());
        fixture.state().MessageSpeed = 3;
        // Every picture is one flat colour, so a single pixel tells which one is on screen. The
        // sprites are 200 wide on a 600 wide scene, so three stand side by side with centres at x
        // = 100, 300 and 500.
        fixture.writePicture(QStringLiteral("back05"), QSize(600, 400), QColor(10, 20, 30));
        fixture.writePicture(QStringLiteral("pibent02"), QSize(600, 400), QColor(200, 100, 50));
        fixture.writePicture(QStringLiteral("ak01"), QSize(200, 400), QColor(1, 2, 3));
        fixture.writePicture(QStringLiteral("ak02"), QSize(200, 400), QColor(4, 5, 6));
        fixture.writeSound(QStringLiteral("chime.wav"), 1500);
    }

    ExecutedLine execute(const QString& line)
    {
        return executeLine(interpreter, fixture.host(), line);
    }

    // Alpha is masked off here, so expected values built with qRgb, which sets alpha to 255, have
    // to be masked the same way before comparing.
    QRgb scenePixel(int x, int y) { return scene.main().image().pixel(x, y) & 0xFFFFFF; }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The fixture supplies the host and state that later members are built with, and the
    // interpreter, which is handed nearly all of them, comes last and goes first.
    GameFixture fixture;
    FakeStage stage;
    MessageWindow messages;
    SceneCompositor scene;
    std::unique_ptr<Timer> tmWait;
    std::unique_ptr<Timer> tmAuto;
    Interpreter interpreter;
};

struct NoOpCase
{
    const char* line;
};

class InterpreterNoOp : public InterpreterTest, public ::testing::WithParamInterface<const char*>
{
};

} // namespace

TEST_P(InterpreterNoOp, LinesThatAreNoCommandDoNothing)
{
    const QRgb before = scenePixel(0, 0);
    const ExecutedLine outcome = execute(QString::fromUtf8(GetParam()));
    EXPECT_FALSE(outcome.failed()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(scenePixel(0, 0), before);
    EXPECT_TRUE(stage.errors.isEmpty());
    EXPECT_FALSE(tmWait->isEnabled());
}

// The first character alone picks the command, and it must match exactly: a leading space, plain
// or full-width, keeps "3 05" from being read as command 3, and lower-case "b" is not "B".
INSTANTIATE_TEST_SUITE_P(Comments, InterpreterNoOp,
                         ::testing::Values("", " 3 05", "a", "b 1", "e", "#3 05", "'8 1 x,y", "Z",
                                           "F", "　3 05"),
                         [](const ::testing::TestParamInfo<const char*>& line) {
                             // googletest accepts only unique names of letters, digits and
                             // underscores here, so the raw line cannot serve as the case name.
                             return textCaseName(line.param);
                         });

// The character after the command is skipped whatever it is, and the argument starts at the third
// one. In "3あ05" the separator is three bytes of UTF-8 but one QChar, and "05" is still what
// remains.
TEST_F(InterpreterTest, SeparatorIsNeverLookedAt)
{
    for (const char* line : {"3x05", "3,05", "3あ05", "3 05"}) {
        // Clearing first keeps the picture of the previous round from passing for this one.
        scene.ClearScreen();
        const ExecutedLine outcome = execute(QString::fromUtf8(line));
        EXPECT_FALSE(outcome.failed()) << line << ": " << outcome.error.toStdString();
        EXPECT_EQ(scenePixel(300, 200), qRgb(10, 20, 30) & 0xFFFFFF) << line;
    }
}

namespace {
struct ErrorCase
{
    const char* line;
    const char* messagePart; // what the error must say
};
class InterpreterErrors : public InterpreterTest, public ::testing::WithParamInterface<ErrorCase>
{
};
} // namespace

TEST_P(InterpreterErrors, BadLinesSayWhatIsWrong)
{
    // Sound has to be on, because with it off the file name is not examined and the bad names in
    // the table would give no error.
    fixture.state().SoundUse = 1;
    const ExecutedLine outcome = execute(QString::fromUtf8(GetParam().line));
    ASSERT_TRUE(outcome.failed()) << GetParam().line;
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(GetParam().messagePart)))
        << GetParam().line << " -> " << outcome.error.toStdString();
    EXPECT_FALSE(tmWait->isEnabled());
}

// "0" has no argument at all, while "0 " has an empty one, which fails as a number. 32768 is one
// past the 16-bit range, whereas -32768 still fits and is named in the message. "3 7" and "B 3"
// are well formed but lead to back07 and ak03, which the fixture did not write.
INSTANTIATE_TEST_SUITE_P(
    Table, InterpreterErrors,
    ::testing::Values(
        ErrorCase{"0", "引数がありません"}, ErrorCase{"3", "引数がありません"},
        ErrorCase{"8", "引数がありません"}, ErrorCase{"B", "引数がありません"},
        ErrorCase{"0 ", "数字ではありません"}, ErrorCase{"0 abc", "数字ではありません"},
        ErrorCase{"0 1.5", "数字ではありません"}, ErrorCase{"0 33", "32 秒まで"},
        ErrorCase{"0 -1", "負"}, ErrorCase{"0 40000", "大きすぎます"},
        ErrorCase{"3 x", "数字ではありません"}, ErrorCase{"3 32768", "大きすぎます"},
        ErrorCase{"3 7", "back07"}, ErrorCase{"4 9", "pibent09"}, ErrorCase{"4 -32768", "-32768"},
        ErrorCase{"5 -32768", "-32768"}, ErrorCase{"6 ", "数字ではありません"},
        ErrorCase{"7 99999", "大きすぎます"}, ErrorCase{"B 1,x", "x"}, ErrorCase{"B 3", "ak03"},
        ErrorCase{"B 1,-32768", "-32768"}, ErrorCase{"1 ../p00", "ファイル名が不正"},
        ErrorCase{"2 sub/../../chime.wav", "ファイル名が不正"},
        ErrorCase{"1 /etc/passwd", "ファイル名が不正"}, ErrorCase{"2 ..", "ファイル名が不正"},
        ErrorCase{"1 \\chime.wav", "ファイル名が不正"},
        ErrorCase{"2 se\\... \\x", "ファイル名が不正"}, ErrorCase{"1 .", "ファイル名が不正"},
        ErrorCase{"2 C:chime.wav", "ファイル名が不正"}),
    [](const ::testing::TestParamInfo<ErrorCase>& error) {
        return textCaseName(error.param.line);
    });

TEST_F(InterpreterTest, TwentyTwoCastCodesFailAfterTheFirstTwentyOne)
{
    // With ak01 and ak02 from the fixture, all 22 pictures exist, so the failure can come only
    // from the number of codes.
    for (int code = 3; code <= 22; ++code)
        fixture.writePicture(QStringLiteral("ak%1").arg(code, 2, 10, QLatin1Char('0')),
                             QSize(200, 400), Qt::gray);
    QStringList codes;
    for (int code = 1; code <= 22; ++code)
        codes << QString::number(code);
    const ExecutedLine outcome = execute(QStringLiteral("B ") + codes.join(u','));
    ASSERT_TRUE(outcome.failed());
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("21")));
    // The failure does not undo the codes taken before it: index 20, counted from zero, holds the
    // 21st.
    EXPECT_EQ(fixture.state().CastCodes[20], 21);
}

// Seconds become milliseconds, so "0 3" gives 3000. Spaces around the number and a plus sign are
// accepted, and 32 is the longest wait allowed.
TEST_F(InterpreterTest, TimedWaitStopsAndArmsTheWaitTimer)
{
    struct Case
    {
        const char* line;
        qint16 result;
        int interval;
    } cases[] = {{"0 3", 1, 3000}, {"0 32", 1, 32000}, {"0  7 ", 1, 7000}, {"0 +1", 1, 1000}};
    for (const Case& c : cases) {
        // Switched off before each round, or a timer still running from the last one would satisfy
        // the check below.
        tmWait->setEnabled(false);
        const ExecutedLine outcome = execute(QString::fromUtf8(c.line));
        EXPECT_FALSE(outcome.failed()) << c.line;
        EXPECT_EQ(outcome.result, c.result) << c.line;
        EXPECT_EQ(tmWait->interval(), c.interval) << c.line;
        EXPECT_TRUE(tmWait->isEnabled()) << c.line;
    }
}

TEST_F(InterpreterTest, WaitOfZeroSecondsReadsOnAtOnce)
{
    const ExecutedLine outcome = execute(QStringLiteral("0 0"));
    EXPECT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.result, 0);
    EXPECT_FALSE(tmWait->isEnabled());
}

TEST_F(InterpreterTest, SoundsPlayOnlyWhenSoundIsExactlyOn)
{
    // Just the value 1 counts as on; 2 and -1 behave like 0.
    for (const qint16 use : std::initializer_list<qint16>{0, 2, -1}) {
        fixture.state().SoundUse = use;
        // Off: the name is not even looked at.
        EXPECT_FALSE(execute(QStringLiteral("1 chime.wav")).failed());
        EXPECT_FALSE(execute(QStringLiteral("2 ../elsewhere")).failed());
    }
    EXPECT_TRUE(fixture.host().sounds().empty());

    fixture.state().SoundUse = 1;
    const qint64 start = fixture.host().now();
    EXPECT_EQ(execute(QStringLiteral("1 chime.wav")).result, 0);
    // The waiting sound returns when the clip has played.
    EXPECT_EQ(fixture.host().now() - start, 1500);
    // Command 2 starts the clip without waiting, so the clock still stands at the 1500 ms that
    // command 1 used up.
    EXPECT_EQ(execute(QStringLiteral("2 chime.wav")).result, 0);
    EXPECT_EQ(fixture.host().now() - start, 1500);
    // A missing file plays nothing and is no error.
    EXPECT_FALSE(execute(QStringLiteral("2 missing.wav")).failed());
    // The missing file is counted too: the host records the request even though nothing is heard.
    ASSERT_EQ(fixture.host().sounds().size(), 3u);
    EXPECT_EQ(fixture.host().sounds()[0].mode, SoundMode::Wait);
    EXPECT_EQ(fixture.host().sounds()[1].mode, SoundMode::Async);
    EXPECT_TRUE(fixture.host().sounds()[0].path.endsWith(QStringLiteral("/snd/chime.wav")));
}

// A sound is found as Windows finds it: in a folder inside snd/, whatever the
// case of its letters, without trailing spaces and dots. Each waits for its
// own clip, so the length shows which file played.
TEST_F(InterpreterTest, SoundsAreFoundAsWindowsFindsThem)
{
    fixture.writeSound(QStringLiteral("SE/Door.WAV"), 700);
    fixture.state().SoundUse = 1;
    const struct
    {
        const char* line;
        const char* played;
        int ms;
    } cases[] = {
        {"1 se\\door.wav", "/snd/SE/Door.WAV", 700},  {"1 se/door.wav", "/snd/SE/Door.WAV", 700},
        {"1 SE\\DOOR.WAV ", "/snd/SE/Door.WAV", 700}, {"1 CHIME.WAV", "/snd/chime.wav", 1500},
        {"1 chime.wav. ", "/snd/chime.wav", 1500},
    };
    for (const auto& c : cases) {
        const qint64 start = fixture.host().now();
        const ExecutedLine outcome = execute(QString::fromUtf8(c.line));
        EXPECT_FALSE(outcome.failed()) << c.line << ": " << outcome.error.toStdString();
        EXPECT_EQ(fixture.host().now() - start, c.ms) << c.line;
        ASSERT_FALSE(fixture.host().sounds().empty());
        // The path carries the letter case found on disk, not the one typed in the line.
        EXPECT_EQ(fixture.host().sounds().back().path, fixture.folder() + QLatin1String(c.played))
            << c.line;
    }
}

TEST_F(InterpreterTest, WaitingPageShowsTheMarkerAndStartsAutoAdvanceInAutoMode)
{
    tmAuto->setInterval(3000);
    fixture.state().MessageType = 0;
    ExecutedLine outcome = execute(QStringLiteral("8 2 話し手,一行目"));
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(stage.nextMarker);
    EXPECT_TRUE(stage.keyPreview);
    EXPECT_FALSE(tmAuto->isEnabled());
    EXPECT_EQ(messages.name(), QStringLiteral("話し手"));

    // Cleared by hand so that the second page has to raise the marker itself.
    stage.nextMarker = false;
    fixture.state().MessageType = 1;
    outcome = execute(QStringLiteral("8 1 ,二行目"));
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(tmAuto->isEnabled());
}

TEST_F(InterpreterTest, PassingPageReadsOnAndLeavesTheMarkerAlone)
{
    // Auto mode is on, so it is command 9 and not the mode that keeps the auto timer from
    // starting.
    fixture.state().MessageType = 1;
    const ExecutedLine outcome = execute(QStringLiteral("9 3 誰か,そのまま"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_FALSE(stage.nextMarker);
    EXPECT_FALSE(stage.keyPreview);
    EXPECT_FALSE(tmAuto->isEnabled());
    EXPECT_EQ(messages.name(), QStringLiteral("誰か"));
}

TEST_F(InterpreterTest, ClearBlacksTheSceneAndEmptiesTheMessages)
{
    // A picture and a name are put up first, so that the black pixel and the empty name afterwards
    // are real changes.
    ASSERT_FALSE(execute(QStringLiteral("3 05")).failed());
    execute(QStringLiteral("9 1 名前,文"));
    EXPECT_EQ(execute(QStringLiteral("A")).result, 0);
    EXPECT_EQ(scenePixel(300, 200), 0u);
    EXPECT_TRUE(messages.name().isEmpty());
}

TEST_F(InterpreterTest, SpritesComeFromTheCastSet)
{
    ASSERT_FALSE(execute(QStringLiteral("3 05")).failed());
    ASSERT_FALSE(execute(QStringLiteral("B 1,2")).failed());
    // CastCount is the index of the last code, not how many there are: two codes give 1.
    EXPECT_EQ(fixture.state().CastCount, 1);
    ASSERT_FALSE(execute(QStringLiteral("5 1")).failed());
    ASSERT_FALSE(execute(QStringLiteral("6 2")).failed());
    // A negative number shows the same sprite as its positive one, so -1 gives ak01 on the right.
    ASSERT_FALSE(execute(QStringLiteral("7 -1")).failed());
    EXPECT_EQ(scenePixel(100, 200), qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(scenePixel(300, 200), qRgb(4, 5, 6) & 0xFFFFFF);
    EXPECT_EQ(scenePixel(500, 200), qRgb(1, 2, 3) & 0xFFFFFF);
    // Zero takes the sprite away from its place, and the background shows there again.
    ASSERT_FALSE(execute(QStringLiteral("6 0")).failed());
    EXPECT_EQ(scenePixel(300, 200), qRgb(10, 20, 30) & 0xFFFFFF);
}

TEST_F(InterpreterTest, NameEntryAlwaysOffersTheDefaultName)
{
    // A different name is already set, which shows that the default offered does not come from the
    // state. The second line shows that text after the C is ignored.
    fixture.state().CharaName = QStringLiteral("ほかの名前");
    EXPECT_EQ(execute(QStringLiteral("C")).result, 0);
    EXPECT_EQ(execute(QStringLiteral("Cignored")).result, 0);
    EXPECT_EQ(stage.nameRequests,
              QStringList(2, QStringLiteral("彼の名前を入力してください|レヴィアタン")));
}

// Chapter 5 is titled "Epilogue", while the lower numbers tested carry their number. Hiding leaves
// the caption stored in the fake stage, so the visible flag is what tells the two commands apart.
TEST_F(InterpreterTest, ChapterTitleNamesTheChapter)
{
    struct Case
    {
        qint16 chapter;
        const char* caption;
    } cases[] = {{0, "Chapter 0"}, {1, "Chapter 1"}, {4, "Chapter 4"}, {5, "Epilogue"}};
    for (const Case& c : cases) {
        fixture.state().CurrentChapter = c.chapter;
        EXPECT_EQ(execute(QStringLiteral("D")).result, 0);
        EXPECT_EQ(stage.chapterTitle, QString::fromUtf8(c.caption));
        EXPECT_TRUE(stage.chapterTitleVisible);
        EXPECT_EQ(execute(QStringLiteral("E")).result, 0);
        EXPECT_FALSE(stage.chapterTitleVisible);
    }
}
