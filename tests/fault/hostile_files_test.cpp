// Files a careless author or an unlucky player can leave in a game: named
// pipes and devices where files should be, pictures and sounds that claim
// huge sizes, sound headers that lie, lines and arguments far too long, and
// old Macintosh line ends. The player and the checker finish at once, in
// bounded memory, and the player is told what is wrong.

#include "check/game_checker.h"
#include "fault_support.h"
#include "platform/files/game_files.h"
#include "platform/host/message_box.h"
#include "script/chapter_runner.h"
#include "script/fake_stage.h"
#include "support/case_name.h"
#include "support/game_fixture.h"
#include "support/raw_names.h"
#include "support/wav_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

void makeFifo(GameFixture& game, const QString& relativePath)
{
    game.writeFile(relativePath, QByteArray());
    const QString path = game.folder() + QLatin1Char('/') + relativePath;
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// A WAV of a format the player does not play: DSP Group TrueSpeech.
QByteArray trueSpeech()
{
    return riffWave(wavFormatChunk(0x22, 1, 8000, 1, 1067, 32) +
                    wavChunk("data", QByteArray(3200, '\0')));
}

// GSM 6.10 of 1.8 MB that decodes to 17 MB: 65 bytes a block of 320 samples.
QByteArray gsmPastTheLimit()
{
    const QByteArray format =
        wavFormatChunk(0x31, 1, 8000, 0, 1625, 65).mid(8) + QByteArray("\x02\x00\x40\x01", 4);
    return riffWave(wavChunk("fmt ", format) + wavChunk("data", QByteArray(65 * 27'700, '\0')));
}

// A sound of 1.5 GB that takes no room on the disk.
void writeSparseWav(GameFixture& game, const QString& name)
{
    constexpr qint64 kDataBytes = qint64(1536) << 20;
    const QByteArray header =
        riffWave(wavFormatChunk(1, 2, 44100, 16) + wavChunk("data", QByteArray(), kDataBytes));
    game.writeFile(QStringLiteral("snd/") + name, header);
    ASSERT_TRUE(
        QFile::resize(game.folder() + QStringLiteral("/snd/") + name, header.size() + kDataBytes));
}

struct HostileCase
{
    const char* name;
    std::function<void(GameFixture&)> make;
    // Reading goes on past the hostile line (the player is told, the story
    // plays on) rather than stopping with an error.
    bool readsOn;
    const char* playerSees;  // a part of the box the player sees
    const char* checkerSays; // a part of the checker's message
    check::Diagnostic::Severity severity = check::Diagnostic::Severity::Error;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// The prologue with the hostile line first, then a page; the later chapters
// are sound.
void writeGame(GameFixture& game, const QStringList& hostileLines)
{
    game.writePicture(QStringLiteral("back01"), QSize(600, 400), QColor(20, 40, 60));
    game.writeScenario(0, QStringList(hostileLines) << QStringLiteral("8 1 ,おしまい"));
    for (int chapter = 1; chapter < 6; ++chapter)
        game.writeScenario(chapter, {QStringLiteral("8 1 ,a")});
}

std::function<void(GameFixture&)> lines(QStringList hostile)
{
    return [hostile](GameFixture& game) { writeGame(game, hostile); };
}

const std::vector<HostileCase>& hostileCases()
{
    static const std::vector<HostileCase> cases = {
        {"ScenarioIsANamedPipe",
         [](GameFixture& game) {
             writeGame(game, {});
             makeFifo(game, QStringLiteral("dat/p00"));
         },
         false, "通常のファイルではありません", "not a regular file"},
        {"ScenarioIsDevZero",
         [](GameFixture& game) {
             writeGame(game, {});
             const QString path = game.folder() + QStringLiteral("/dat/p00");
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
         },
         false, "通常のファイルではありません", "not a regular file"},
        {"PictureIsANamedPipe",
         [](GameFixture& game) {
             writeGame(game, {QStringLiteral("3 2")});
             makeFifo(game, QStringLiteral("img/back02"));
         },
         false, "img/back02", "img/back02 is not a regular file"},
        {"WaitingSoundIsANamedPipe",
         [](GameFixture& game) {
             writeGame(game, {QStringLiteral("1 se.wav")});
             makeFifo(game, QStringLiteral("snd/se.wav"));
         },
         true, "snd/se.wav", "snd/se.wav is not a regular file"},
        {"CastSetOfHugePictures",
         [](GameFixture& game) {
             const QByteArray huge = compressedPng(8192, 8192);
             QStringList codes;
             for (int code = 1; code <= 21; ++code) {
                 game.writeFile(QStringLiteral("img/ak%1").arg(code, 2, 10, QLatin1Char('0')),
                                huge);
                 codes << QString::number(code);
             }
             game.writeFile(QStringLiteral("img/back02"), huge);
             game.writeFile(QStringLiteral("img/pibent02"), huge);
             writeGame(game, {QStringLiteral("3 2"), QStringLiteral("4 2"),
                              QStringLiteral("B ") + codes.join(QLatin1Char(','))});
         },
         false, "大きすぎます", "img/back02 is too large"},
        {"SparseWavesOfOneAndAHalfGigabytes",
         [](GameFixture& game) {
             for (const char* name : {"a.wav", "b.wav", "c.wav"})
                 writeSparseWav(game, QString::fromLatin1(name));
             writeGame(game, {QStringLiteral("2 a.wav"), QStringLiteral("2 b.wav"),
                              QStringLiteral("1 c.wav")});
         },
         true, "大きすぎます", "snd/a.wav is too large"},
        {"WaitingSoundWithAMalformedFormatChunk",
         [](GameFixture& game) {
             // MS ADPCM without its coefficients.
             game.writeFile(QStringLiteral("snd/adpcm.wav"),
                            riffWave(wavFormatChunk(2, 1, 8000, 4, 4000, 256) +
                                     wavChunk("data", QByteArray(3200, '\0'))));
             writeGame(game, {QStringLiteral("1 adpcm.wav")});
         },
         true, "壊れています", "Malformed 'fmt ' chunk"},
        {"WaitingSoundOfAFormatThePlayerDoesNotPlay",
         [](GameFixture& game) {
             game.writeFile(QStringLiteral("snd/speech.wav"), trueSpeech());
             writeGame(game, {QStringLiteral("1 speech.wav")});
         },
         true, "DSP Group TrueSpeech", "it holds DSP Group TrueSpeech (format tag 0x0022)"},
        {"CompressedSoundThatDecodesPastTheLimit",
         [](GameFixture& game) {
             game.writeFile(QStringLiteral("snd/long.wav"), gsmPastTheLimit());
             writeGame(game, {QStringLiteral("1 long.wav")});
         },
         true, "大きすぎます", "its decoded samples take over 16 MiB"},
        {"ArgumentOfSixtyThousandCharacters", lines({QStringLiteral("3 ") + QString(60000, u'x')}),
         false, "背景の番号が数字ではありません", "is not a number"},
    };
    return cases;
}

class HostileFile : public ::testing::TestWithParam<HostileCase>
{
};

// The game window's reading of a new game over a stage that records what the
// player is shown, pages typed at once; the player moves on from every page.
struct Reading
{
    explicit Reading(GameFixture& game) : fixture(game), runner(prepared(game), stage)
    {
        fixture.host().setIdleHandler([this] {
            if (!stage.nextMarker || stage.settingsDialogs > 0)
                return false;
            ++pages;
            runner.nextMarkerClicked();
            return true;
        });
        runner.Load();
    }
    ~Reading() { fixture.host().setIdleHandler({}); }

    static ChapterRunner::Parts prepared(GameFixture& game)
    {
        ResetGameState(game.state());
        game.state().MessageSpeed = 3;
        return {game.host(), game.store(), game.state()};
    }
    // Until reading stops for good or the prologue ends.
    bool toTheEnd(qint64 limitMs)
    {
        return fixture.host().runUntil(
            [this] { return runner.isStopped() || stage.settingsDialogs > 0; }, limitMs);
    }

    GameFixture& fixture;
    FakeStage stage;
    ChapterRunner runner;
    int pages = 0;
};

} // namespace

TEST_P(HostileFile, PlayerAndCheckerFinishAtOnceAndSayWhatIsWrong)
{
    const HostileCase& hostile = GetParam();
    GameFixture fixture;
    hostile.make(fixture);
    const qint64 before = peakRss();

    Reading reading(fixture);
    // Simulated time: a page typed at once, a minute at the most.
    EXPECT_TRUE(reading.toTheEnd(60'000));
    const FakeStage& stage = reading.stage;
    ASSERT_FALSE(stage.errors.isEmpty());
    const QString& told = stage.errors.front();
    EXPECT_TRUE(told.contains(QString::fromUtf8(hostile.playerSees))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("ファイル: dat/p00"))) << told.toStdString();
    // What the player reads fits in a box: no line of it is very long.
    for (const QString& line : told.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 200) << told.toStdString();
    if (hostile.readsOn) {
        // Told once a file, and the prologue read to its end.
        EXPECT_EQ(stage.settingsDialogs, 1);
        EXPECT_EQ(stage.closes, 0);
    } else {
        EXPECT_EQ(stage.settingsDialogs, 0);
        EXPECT_EQ(stage.closes, 1);
        EXPECT_EQ(stage.errors.size(), 1);
    }
    // A story that was stopped stores no progress.
    EXPECT_EQ(fixture.stored(kKeyChapter), hostile.readsOn ? QStringLiteral("1") : "<absent>");

    const check::CheckReport report = check::checkGame({fixture.folder(), &fixture.store()});
    const auto found = std::find_if(
        report.diagnostics.begin(), report.diagnostics.end(), [&](const check::Diagnostic& d) {
            return d.file == QStringLiteral("dat/p00") &&
                   d.message.contains(QString::fromUtf8(hostile.checkerSays));
        });
    EXPECT_NE(found, report.diagnostics.end()) << report.text().toStdString();
    if (found != report.diagnostics.end()) {
        EXPECT_EQ(found->severity, hostile.severity);
        EXPECT_LE(found->format().size(), 400) << found->format().toStdString();
    }
    EXPECT_EQ(report.exitStatus(), 1);

    EXPECT_LT(memoryGrowth(before), kMemoryBound);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileFile, ::testing::ValuesIn(hostileCases()), CaseName());

// A sound refused on one line is told once, however often the line comes.
TEST(HostileFiles, ARefusedSoundIsToldOnce)
{
    GameFixture fixture;
    fixture.writeFile(QStringLiteral("snd/speech.wav"), trueSpeech());
    writeGame(fixture, {QStringLiteral("2 speech.wav"), QStringLiteral("2 speech.wav"),
                        QStringLiteral("1 speech.wav")});
    Reading reading(fixture);
    ASSERT_TRUE(reading.toTheEnd(10'000));
    const FakeStage& stage = reading.stage;
    EXPECT_EQ(stage.errors.size(), 1) << stage.errors.join(u'\n').toStdString();
    EXPECT_TRUE(stage.errors.front().contains(QStringLiteral("行番号: 1")));
    EXPECT_TRUE(stage.errors.front().endsWith(QStringLiteral("効果音を鳴らさずに続けます。")));
}

// A folder of more files than are looked through: its names are found only
// as written, the same whatever order the system lists them in, and the
// player and the checker each say so once.
TEST(HostileFiles, AFolderOfTooManyFilesIsToldOnce)
{
    GameFixture fixture;
    fixture.writeSound(QStringLiteral("door.wav"), 100);
    crowdFolder(fixture.folder() + QStringLiteral("/snd"), kMaxFolderEntries);
    crowdFolder(fixture.folder() + QStringLiteral("/img"), kMaxFolderEntries);
    writeGame(fixture,
              {QStringLiteral("2 door.wav"), QStringLiteral("2 DOOR.WAV"),
               QStringLiteral("1 Door.wav"), QStringLiteral("8 1 ,a"), QStringLiteral("3 2")});
    fixture.writePicture(QStringLiteral("BACK02"), QSize(600, 400), Qt::red);

    Reading reading(fixture);
    ASSERT_TRUE(reading.toTheEnd(60'000));
    const FakeStage& stage = reading.stage;
    ASSERT_EQ(stage.errors.size(), 2) << stage.errors.join(u'\n').toStdString();
    EXPECT_TRUE(stage.errors[0].contains(unlistedFolderText(QStringLiteral("snd"))));
    EXPECT_TRUE(stage.errors[0].contains(QStringLiteral("行番号: 2")));
    EXPECT_TRUE(stage.errors[0].contains(QStringLiteral("100000")));
    EXPECT_TRUE(stage.errors[1].contains(QStringLiteral("img/back02")));
    EXPECT_TRUE(stage.errors[1].contains(unlistedFolderText(QStringLiteral("img"))));
    // The name as written is still found.
    ASSERT_EQ(fixture.host().sounds().size(), 1u);
    EXPECT_TRUE(fixture.host().sounds().front().path.endsWith(QStringLiteral("snd/door.wav")));

    const check::CheckReport report = check::checkGame({fixture.folder(), &fixture.store()});
    QStringList told;
    for (const check::Diagnostic& d : report.diagnostics) {
        if (d.message.contains(QStringLiteral("more than 100000 entries")))
            told << d.format();
    }
    EXPECT_EQ(told.size(), 2) << report.text().toStdString();
    EXPECT_TRUE(report.text().contains(QStringLiteral("snd/ holds more than 100000 entries")))
        << report.text().toStdString();
    EXPECT_TRUE(report.text().contains(QStringLiteral("img/ holds more than 100000 entries")));
}

// Pictures that each fit, but too many of them: the pictures the game window
// holds at once stay within their budget, and the one that would go past it
// is refused with a message that says so.
TEST(HostileFiles, PicturesHeldAtOnceStayWithinTheirBudget)
{
    GameFixture fixture;
    QImage large(2400, 1600, QImage::Format_RGB32);
    large.fill(qRgb(30, 60, 90));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(large.save(&buffer, "PNG"));
    }
    large = QImage();
    QStringList codes;
    for (int code = 1; code <= 21; ++code) {
        fixture.writeFile(QStringLiteral("img/ak%1").arg(code, 2, 10, QLatin1Char('0')), png);
        codes << QString::number(code);
    }
    writeGame(fixture, {QStringLiteral("B ") + codes.join(QLatin1Char(','))});
    const qint64 before = peakRss();

    Reading reading(fixture);
    ASSERT_TRUE(reading.toTheEnd(10'000));
    const FakeStage& stage = reading.stage;
    ASSERT_EQ(stage.errors.size(), 1);
    EXPECT_TRUE(stage.errors.front().contains(QStringLiteral("合計 128 MB")))
        << stage.errors.front().toStdString();
    // The budget and one picture being decoded beside it.
    EXPECT_LT(memoryGrowth(before), (128LL << 20) + (48LL << 20));
}

// Lines that end in CR alone are read one by one, like CR LF: the prologue is
// played, not taken as one comment line, and the checker tells the author.
TEST(HostileFiles, LinesEndingInCarriageReturnsAloneArePlayed)
{
    GameFixture fixture;
    fixture.writePicture(QStringLiteral("back01"), QSize(600, 400), QColor(20, 40, 60));
    fixture.writeFile(QStringLiteral("dat/p00"), "' the prologue\r3 1\r8 1 ,one\r8 1 ,two\r");
    for (int chapter = 1; chapter < 6; ++chapter)
        fixture.writeScenario(chapter, {QStringLiteral("8 1 ,a")});
    {
        Reading reading(fixture);
        ASSERT_TRUE(reading.toTheEnd(60'000));
        EXPECT_EQ(reading.stage.settingsDialogs, 1);
        EXPECT_EQ(reading.pages, 2);
        EXPECT_TRUE(reading.stage.errors.isEmpty());
        EXPECT_EQ(reading.runner.scene().main().image().pixel(10, 10), qRgb(20, 40, 60));
    }

    const check::CheckReport report = check::checkGame({fixture.folder(), &fixture.store()});
    ASSERT_EQ(report.diagnostics.size(), 1) << report.text().toStdString();
    EXPECT_EQ(report.diagnostics.front().severity, check::Diagnostic::Severity::Warning);
    EXPECT_TRUE(report.diagnostics.front().message.contains(QStringLiteral("CR alone")));
}

// The box that tells of a line of 60,000 characters fits on the screen, with
// the file, the line number and the reason in it.
TEST(HostileFiles, TheErrorBoxOfAVeryLongLineFitsOnTheScreen)
{
    GameFixture fixture;
    writeGame(fixture, {QStringLiteral("3 ") + QString(60000, u'国')});
    Reading reading(fixture);
    ASSERT_TRUE(reading.toTheEnd(10'000));
    ASSERT_EQ(reading.stage.errors.size(), 1);

    MessageBox box(fixture.host(), reading.stage.errors.front(), QStringLiteral("ルミエノ"));
    box.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.width(), screen.width());
    EXPECT_LE(box.height(), screen.height());
    const QString shown = box.shownText();
    for (const char* part : {"ファイル: dat/p00", "行番号: 1", "背景の番号が数字ではありません"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << shown.toStdString();
}
