/*
 * Plays small broken games through the checker and compares what it reports with what each break
 * must yield. One good game of six chapters is the base; a table of faults changes it in one place
 * each, and the parameterised tests run the checker on the result. A second pass over the same
 * table runs the player's interpreter line by line and demands that both stop on the same lines.
 * The remaining tests cover text encoding, the cast set across chapters, waiting times, the
 * summary, the command line tool and the demo game. The good game has to be written before a fault
 * goes in, because faults replace or rename its files.
 */
#include "check/game_checker.h"
#include "fault/fault_support.h"
#include "platform/files/game_files.h"
#include "platform/files/native_path.h"
#include "platform/files/regular_file.h"
#include "platform/host/timer.h"
#include "platform/sound/wav_file.h"
#include "platform/text/cp932.h"
#include "platform/text/text_line_reader.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "script/executed_line.h"
#include "script/fake_stage.h"
#include "script/interpreter.h"
#include "script/scenario_path.h"
#include "support/game_fixture.h"
#include "support/raw_names.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <utility>

using namespace lumieno;
using namespace lumieno::check;
using namespace lumieno::testing;

namespace {

// Every chapter of the small game the faults go into: a cast set, a
// background, a sprite, a sound and one waiting page.
QStringList goodChapter()
{
    return {QStringLiteral("' a chapter"), QStringLiteral("B 1"),
            QStringLiteral("3 1"),         QStringLiteral("5 1"),
            QStringLiteral("2 chime.wav"), QStringLiteral("8 1 ＠,こんにちは。")};
}

// Writes pictures in the sizes the checker expects, 600 x 400 for a background and 200 x 400 for a
// sprite, so that no size warning mixes with the finding under test. The 500 ms of the chime
// return in the waiting time that the summary test adds up.
void writeGoodGame(GameFixture& game)
{
    game.writePicture(QStringLiteral("back01"), QSize(600, 400), QColor(20, 40, 60));
    game.writePicture(QStringLiteral("ak01"), QSize(200, 400), QColor(30, 60, 90));
    game.writeSound(QStringLiteral("chime.wav"), 500);
    for (int chapter = 0; chapter < 6; ++chapter)
        game.writeScenario(chapter, goodChapter());
}

// The good game's chime again under a name given as its bytes on the disk.
void copyChime(GameFixture& game, const QByteArray& below)
{
    // Takes the bytes of the chime from the game on disk, so writeGoodGame must have run before.
    const Result<QByteArray> chime = readRegularFile(
        game.folder() + QStringLiteral("/snd/chime.wav"), QStringLiteral("sound"), 1 << 20);
    // A failed assertion leaves only this helper, not the test that called it; the test then goes
    // on without the copy.
    ASSERT_TRUE(chime);
    // The path is joined as bytes and not as a QString, so that a name in code page 932 reaches
    // the disk unchanged. The name is relative to the game folder, as in "snd/...".
    writeRawFile(nativePath(game.folder()) + '/' + below, chime.value());
}

// dat/p02 with the fault as its seventh line.
void faultyLine(GameFixture& game, const QString& line)
{
    // The chapter is written anew as a whole: a second call replaces the faulty line of the first
    // and does not add an eighth.
    game.writeScenario(2, goodChapter() << line);
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One way to break the good game, with the single finding it must cause. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct FaultCase
{
    const char* name;
    // Runs on a game that writeGoodGame has already filled.
    std::function<void(GameFixture&)> inject;
    int line; // in dat/p02; 0 for the file as a whole
    Diagnostic::Severity severity;
    const char* message; // a part of the message
    const char* file = "dat/p02";
};

constexpr auto kError = Diagnostic::Severity::Error;
constexpr auto kWarning = Diagnostic::Severity::Warning;
constexpr auto kNote = Diagnostic::Severity::Note;

// Makes the inject step for faults that need nothing but a bad line. The lambda keeps the pointer
// and not a copy of the text, so the argument must outlive the table; string literals do.
std::function<void(GameFixture&)> line(const char* utf8)
{
    return [utf8](GameFixture& game) { faultyLine(game, text(utf8)); };
}

// 8-bit mono at 1000 Hz, the smallest a waiting sound of that length can be.
QByteArray lowRateSound(int seconds)
{
    // One byte a frame at 1000 frames a second makes 1000 bytes a second: 181 seconds take 181,000
    // bytes and two hours 7,200,000. The byte 0x80 is the middle of unsigned 8-bit samples, which
    // is silence.
    return riffWave(wavFormatChunk(1, 1, 1000, 8) +
                    wavChunk("data", QByteArray(qsizetype(seconds) * 1000, '\x80')));
}

// A sprite of the right size with a figure of 100 x 200 pixels on the key colour. The fringe is
// one column at x = 49, from y = 100 to 109, which gives the 10 pixels the KeyFringe case expects.
// Its colour differs from the key by 15, 20 and 12, so it is near the key without being equal to
// it.
QImage fringedSprite()
{
    QImage image(200, 400, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 128));
    for (int y = 100; y < 300; ++y)
        for (int x = 50; x < 150; ++x)
            image.setPixel(x, y, qRgb(30, 60, 90));
    // Smoothing left a few pixels between the key and the figure.
    for (int y = 100; y < 110; ++y)
        image.setPixel(49, y, qRgb(240, 20, 140));
    return image;
}

// Built at the first call and then kept, so references into it stay valid for the whole run. The
// tests are given indexes into this table. A new case needs a fault that causes exactly one
// finding, since a side effect such as a second warning fails the test.
const std::vector<FaultCase>& faultCases()
{
    static const std::vector<FaultCase> cases = {
        {"MissingArgument", line("3"), 7, kError, "needs an argument"},
        {"NotANumber", line("3 x"), 7, kError, "not a number"},
        {"OutOfRange", line("3 40000"), 7, kError, "out of range"},
        {"MissingBackground", line("3 7"), 7, kError, "img/back07 is missing"},
        {"MissingEventPicture", line("4 -9"), 7, kError, "img/pibent09 is missing"},
        {"UndecodablePicture",
         [](GameFixture& game) {
             // Starts with the two letters of a bitmap file but holds no picture, so the file is
             // present and fails only at decoding.
             game.writeFile(QStringLiteral("img/back02"), QByteArray("BM this is no picture"));
             faultyLine(game, QStringLiteral("3 2"));
         },
         7, kError, "img/back02 does not decode"},
        {"WaitTooLong", line("0 33"), 7, kError, "at most 32"},
        {"NegativeWait", line("0 -1"), 7, kError, "negative wait"},
        {"WaitOfZero", line("0 0"), 7, kWarning, "wait of 0"},
        {"SoundLeavesSnd", line("1 ../dat/p00"), 7, kError, "leaves snd/"},
        {"MissingSound", line("2 nosuch.wav"), 7, kError, "snd/nosuch.wav is missing"},
        {"UndecodableSound",
         [](GameFixture& game) {
             game.writeFile(QStringLiteral("snd/bad.wav"), QByteArray("RIFF....WAVEjunk"));
             faultyLine(game, QStringLiteral("1 bad.wav"));
         },
         7, kError, "snd/bad.wav does not decode"},
        {"EventPictureMinimum", line("4 -32768"), 7, kError, "-32768 cannot be used"},
        {"SpriteMinimum", line("5 -32768"), 7, kError, "-32768 cannot be used"},
        {"CastSetTooLong", line("B 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"), 7, kError,
         "at most 21"},
        {"CastCodeNotANumber", line("B 1,x"), 7, kError, "cast code 2 is not a number"},
        {"MissingSprite", line("B 1,2"), 7, kError, "img/ak02 is missing"},
        {"SpriteNotInCastSet", line("6 -2"), 7, kWarning,
         "sprite 2 is not in the current cast set"},
        {"PageLineTooLong",
         line("8 1 ＠,１２３４５６７８９０１２３４５６７８９０１２３４５６７８９０１２３４５６"), 7,
         kWarning, "page line 1 has 36 characters"},
        {"NameMakesTheLineTooLong",
         line("8 1 ＠,＠は１２３４５６７８９０１２３４５６７８９０１２３４５６７８９"), 7, kWarning,
         "page line 1 has 36 characters"},
        {"PageTooLong", line("9 1 ,一,二,三,四,五"), 7, kWarning, "the page has 5 lines"},
        {"SpeakerTooWide", line("8 2 とても長い名前の登場人物さん,はい。"), 7, kWarning,
         "pixels wide"},
        {"InvalidBytes",
         [](GameFixture& game) {
             // The good lines are encoded as usual, so only the line added after them can fail to
             // decode.
             QByteArray bytes;
             for (const QString& l : goodChapter())
                 bytes += encodeCp932(l) + "\r\n";
             // In code page 932 the byte 0x81 opens a character of two bytes, and 0x20 cannot be
             // its second byte.
             bytes += "8 1 ,\x81\x20\xA0\r\n";
             game.writeFile(QStringLiteral("dat/p02"), bytes);
         },
         7, kWarning, "not valid in the file's encoding"},
        {"ChapterNeverStops",
         [](GameFixture& game) {
             QStringList lines = goodChapter();
             lines.removeLast();
             game.writeScenario(2, lines);
         },
         0, kWarning, "never stops"},
        {"SpriteWrongSize",
         [](GameFixture& game) {
             game.writePicture(QStringLiteral("ak02"), QSize(180, 400), QColor(30, 60, 90));
             faultyLine(game, QStringLiteral("B 1,2"));
         },
         7, kWarning, "img/ak02 is 180 x 400; a sprite is 200 x 400"},
        {"BackgroundWrongSize",
         [](GameFixture& game) {
             game.writePicture(QStringLiteral("back03"), QSize(640, 480), QColor(1, 2, 3));
             faultyLine(game, QStringLiteral("3 3"));
         },
         7, kWarning, "img/back03 is 640 x 480; a background is 600 x 400"},
        {"KeyFringe",
         [](GameFixture& game) {
             game.writePicture(QStringLiteral("ak03"), fringedSprite());
             faultyLine(game, QStringLiteral("B 3,1"));
         },
         7, kWarning, "10 pixel(s) close to the colour key"},
        {"PageLineLeavesTheBox",
         line("8 1 ＠,１２３４５６７８９０１２３４５６７８９０１２３４５６７８９０１２３４５６７"),
         7, kError, "page line 1 has 37 characters; nothing shows of the 37th on"},
        {"PageLinesBelowTheBox", line("9 1 ,一,二,三,四,五,六"), 7, kError,
         "the page has 6 lines; nothing shows of the 6th on"},
        {"InvalidBytesInUtf8",
         [](GameFixture& game) {
             // The byte order mark is what makes the file count as UTF-8; the test on UTF-8
             // without one shows the other case.
             QByteArray bytes("\xEF\xBB\xBF");
             for (const QString& l : goodChapter())
                 bytes += l.toUtf8() + "\r\n";
             // 0xE3 opens a UTF-8 character of three bytes, and the line ends after the second.
             bytes += "8 1 ,\xE3\x81\r\n";
             game.writeFile(QStringLiteral("dat/p02"), bytes);
         },
         7, kWarning, "not valid in the file's encoding (UTF-8)"},
        {"CrLineEnds",
         [](GameFixture& game) {
             QByteArray bytes;
             for (const QString& l : goodChapter())
                 bytes += encodeCp932(l) + "\r";
             game.writeFile(QStringLiteral("dat/p02"), bytes);
         },
         0, kWarning, "the lines end in CR alone"},
        {"SoundOfAFormatThePlayerDoesNotPlay",
         [](GameFixture& game) {
             // The finding has to name the format behind the tag and what the player does play,
             // and not merely say that the clip fails to decode.
             game.writeFile(QStringLiteral("snd/speech.wav"),
                            riffWave(wavFormatChunk(0x22, 1, 8000, 1, 1067, 32) +
                                     wavChunk("data", QByteArray(3200, '\0'))));
             faultyLine(game, QStringLiteral("1 speech.wav"));
         },
         7, kError,
         "snd/speech.wav does not decode as a WAV clip the player can play: it holds DSP Group "
         "TrueSpeech (format tag 0x0022); the player plays PCM of 8, 16, 24 or 32 bits"},
        {"LongWaitingSound",
         [](GameFixture& game) {
             // 181 seconds is one second above the limit and prints as 3:01; a waiting sound of
             // 180 seconds is no finding.
             game.writeFile(QStringLiteral("snd/long.wav"), lowRateSound(181));
             faultyLine(game, QStringLiteral("1 long.wav"));
         },
         7, kWarning, "snd/long.wav makes reading wait 3:01 min: a waiting sound (command 1)"},
        {"HugePicture",
         [](GameFixture& game) {
             // 8192 x 8192 is 67,108,864 pixels, about 268 MB at four bytes a pixel. The expected
             // message tells the size apart from a picture that does not decode.
             game.writeFile(QStringLiteral("img/back02"), compressedPng(8192, 8192));
             faultyLine(game, QStringLiteral("3 2"));
         },
         7, kError, "img/back02 is too large"},
        {"PictureIsANamedPipe",
         [](GameFixture& game) {
             const QString path = game.folder() + QStringLiteral("/img/back02");
             // Opening a named pipe for reading blocks until something writes to it, so a checker
             // that simply opened the file would hang here. The good game has no back02, so the
             // name is free.
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             faultyLine(game, QStringLiteral("3 2"));
         },
         7, kError, "img/back02 is not a regular file"},
        {"ScenarioIsANamedPipe",
         [](GameFixture& game) {
             const QString path = game.folder() + QStringLiteral("/dat/p02");
             // mkfifo fails on a name that exists, so the good chapter has to go first.
             QFile::remove(path);
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         0, kError, "the scenario file is not a regular file"},
        {"MissingScenario",
         [](GameFixture& game) { QFile::remove(game.folder() + QStringLiteral("/dat/p04")); }, 0,
         kError, "scenario file is missing", "dat/p04"},
        // Names that play only as Windows finds them, each told once where it
        // is first used.
        {"SoundByCase",
         [](GameFixture& game) {
             game.writeSound(QStringLiteral("DOOR.WAV"), 300);
             faultyLine(game, QStringLiteral("1 door.wav"));
         },
         7, kNote, "the file \"snd/door.wav\" is found as snd/DOOR.WAV"},
        {"SoundWithTrailingSpace", line("1 chime.wav "), 7, kNote,
         "the file \"snd/chime.wav \" is found as snd/chime.wav"},
        {"SoundInAFolderByCase",
         [](GameFixture& game) {
             // The script writes the folder in lower case and with a backslash. The file's own
             // name matches, so only the folder is told.
             game.writeSound(QStringLiteral("SE/door.wav"), 300);
             faultyLine(game, QStringLiteral("2 se\\door.wav"));
         },
         7, kNote, "the folder \"snd/se\" is found as snd/SE"},
        {"PictureByCase",
         [](GameFixture& game) {
             game.writePicture(QStringLiteral("Back02"), QSize(600, 400), Qt::gray);
             faultyLine(game, QStringLiteral("3 2"));
         },
         7, kNote, "the file \"img/back02\" is found as img/Back02"},
        {"PictureFolderByCase",
         [](GameFixture& game) {
             QDir(game.folder()).rename(QStringLiteral("img"), QStringLiteral("IMG"));
         },
         2, kNote, "the folder \"img\" is found as IMG", "dat/p00"},
        {"ScenarioByCase",
         [](GameFixture& game) {
             // The finding goes under the name the player asks for, dat/p03, and not under the
             // name on the disk.
             QDir(game.folder()).rename(QStringLiteral("dat/p03"), QStringLiteral("dat/P03"));
         },
         0, kNote, "the file \"dat/p03\" is found as dat/P03", "dat/p03"},
        // Names left in code page 932 on the disk, as a Japanese Windows
        // leaves them: found, and told once.
        {"SoundInCodePage932",
         [](GameFixture& game) {
             copyChime(game, "snd/\x83\x68\x83\x41.wav");
             faultyLine(game, QStringLiteral("1 ドア.wav"));
         },
         7, kNote,
         "the file \"snd/ドア.wav\" is named on the disk in code page 932 "
         "(\\x83\\x68\\x83\\x41.wav), as a Japanese Windows left it"},
        {"SoundFolderInCodePage932",
         [](GameFixture& game) {
             copyChime(game, "snd/\x8c\xf8\x89\xca\x89\xb9/door.wav");
             faultyLine(game, QStringLiteral("2 効果音\\door.wav"));
         },
         7, kNote, "the folder \"snd/効果音\" is named on the disk in code page 932"},
        {"CodePage932Twins",
         [](GameFixture& game) {
             // The twin in code page 932 holds a single "x", which is no sound. As the player
             // takes the other file, no decoding error may join the warning.
             writeRawFile(nativePath(game.folder()) + "/snd/\x83\x68\x83\x41.WAV", "x");
             game.writeSound(QStringLiteral("ドア.wav"), 300);
             faultyLine(game, QStringLiteral("1 ドア.wav"));
         },
         7, kWarning,
         "snd/ドア.wav and snd/ドア.WAV (snd/\\x83\\x68\\x83\\x41.WAV on the disk, in code page "
         "932) read alike but for case: the player takes the first"},
        {"SoundCaseTwins",
         [](GameFixture& game) { game.writeSound(QStringLiteral("CHIME.WAV"), 300); }, 5, kWarning,
         "snd/chime.wav and snd/CHIME.WAV differ only in case: the player takes snd/chime.wav",
         "dat/p00"},
    };
    return cases;
}

class CheckerFault : public ::testing::TestWithParam<size_t>
{
};

// The store goes along with the folder, so a setting that a test has put in the fixture's store
// reaches the checker.
CheckReport runChecker(GameFixture& game)
{
    return checkGame({game.folder(), &game.store()});
}

// Joins the findings into one text, shown when an expectation fails.
QString allText(const CheckReport& report)
{
    QStringList lines;
    for (const Diagnostic& d : report.diagnostics)
        lines << d.format();
    return lines.join(QLatin1Char('\n'));
}

// The lines on which the player's own interpreter fails, run line by line as
// the player runs them (typing at once, sound on), chapter after chapter.
std::set<std::pair<QString, int>> playerFailures(GameFixture& game)
{
    // This is the fixture's own state, changed in place. The speed and sound settings come after
    // the reset so that the reset cannot undo them.
    GameState& state = game.state();
    ResetGameState(state);
    state.MessageSpeed = 3;
    state.SoundUse = 1;
    FakeStage stage;
    MessageWindow messages(game.host(), state);
    SceneCompositor scene(state, messages, game.folder());
    auto tmWait = game.host().createTimer();
    auto tmAuto = game.host().createTimer();
    // One interpreter and one state serve the six chapters in order, so what a chapter sets, such
    // as the cast set, is still there in the next. The timers are declared before the interpreter
    // and so are destroyed after it.
    Interpreter interpreter({game.host(), state, scene, messages, stage, *tmWait, *tmAuto});
    std::set<std::pair<QString, int>> failures;
    for (int chapter = 0; chapter < 6; ++chapter) {
        state.CurrentChapter = static_cast<qint16>(chapter);
        TextLineReader reader;
        // Looks the chapter up as the game's files are looked up, so that dat/P03 is found for
        // dat/p03.
        const QString path =
            findGameFile(game.folder(), {QStringLiteral("dat"), scenarioFileName(chapter)}).path;
        // A chapter that cannot be opened adds no failure. The checker's error for such a file
        // must therefore not be marked as a line where the player stops, or the two sets would
        // differ.
        if (!reader.open(path).ok())
            continue;
        while (!reader.atEnd()) {
            const ExecutedLine outcome = executeLine(interpreter, game.host(), reader.readLine());
            // Both timers are switched off after each line, so that a wait the line may have
            // started does not reach into the next one.
            tmWait->setEnabled(false);
            tmAuto->setEnabled(false);
            if (outcome.failed())
                failures.insert({scenarioName(chapter), reader.lineNumber()});
        }
    }
    return failures;
}

} // namespace

// The base of the fault tests: they expect exactly one finding, which holds only if the unbroken
// game has none.
TEST(Checker, GoodGameHasNoFinding)
{
    GameFixture game;
    writeGoodGame(game);
    const CheckReport report = runChecker(game);
    EXPECT_TRUE(report.diagnostics.isEmpty()) << allText(report).toStdString();
    EXPECT_EQ(report.exitStatus(), 0);
    EXPECT_TRUE(report.text().endsWith(QStringLiteral("0 error(s), 0 warning(s)\n")));
}

TEST_P(CheckerFault, ReportsTheOneFaultOnItsLine)
{
    const FaultCase& fault = faultCases()[GetParam()];
    GameFixture game;
    writeGoodGame(game);
    fault.inject(game);
    const CheckReport report = runChecker(game);

    // Fatal on purpose of the next line: front() needs a finding to be there. The count also shows
    // that the fault causes no second finding.
    ASSERT_EQ(report.diagnostics.size(), 1) << allText(report).toStdString();
    const Diagnostic& d = report.diagnostics.front();
    EXPECT_EQ(d.file, QString::fromUtf8(fault.file));
    EXPECT_EQ(d.line, fault.line);
    EXPECT_EQ(d.severity, fault.severity);
    EXPECT_TRUE(d.message.contains(QString::fromUtf8(fault.message))) << d.message.toStdString();
    // Only an error makes the exit status 1; warnings and notes leave it at 0.
    EXPECT_EQ(report.exitStatus(), fault.severity == kError ? 1 : 0);

    // Compiler style, with the line's text under it.
    const QString where = fault.line > 0 ? QStringLiteral("%1:%2: ").arg(fault.file).arg(fault.line)
                                         : QStringLiteral("%1: ").arg(fault.file);
    // For the case MissingBackground this starts with "dat/p02:7: error: ", and a finding on a
    // whole file leaves the line number out, as in "dat/p04: error: ".
    const QString printed = d.format();
    const QString kind = fault.severity == kError     ? QStringLiteral("error: ")
                         : fault.severity == kWarning ? QStringLiteral("warning: ")
                                                      : QStringLiteral("note: ");
    EXPECT_TRUE(printed.startsWith(where + kind)) << printed.toStdString();
    // The part about notes appears in the count only when there is a note; the other two are
    // printed even at zero.
    const QString counts = fault.severity == kError ? QStringLiteral("1 error(s), 0 warning(s)\n")
                           : fault.severity == kWarning
                               ? QStringLiteral("0 error(s), 1 warning(s)\n")
                               : QStringLiteral("0 error(s), 0 warning(s), 1 note(s)\n");
    EXPECT_TRUE(report.text().endsWith(counts)) << report.text().toStdString();
    if (fault.line > 0) {
        EXPECT_TRUE(printed.contains(QStringLiteral("\n    ") + d.text)) << printed.toStdString();
    }
}

// The checker reports an error on a line exactly where the player's own
// interpreter would stop with one, and finds it by its own checks.
TEST_P(CheckerFault, ErrorsMatchWhereThePlayerStops)
{
    const FaultCase& fault = faultCases()[GetParam()];
    GameFixture game;
    writeGoodGame(game);
    fault.inject(game);
    // Warnings and notes are run through this test too: for them both sets have to be empty, which
    // shows that the player really goes on past the line.
    const CheckReport report = runChecker(game);

    std::set<std::pair<QString, int>> reported;
    for (const Diagnostic& d : report.diagnostics) {
        // Takes the findings marked as stopping the player, not the ones of severity Error: an
        // error on a whole file has no line in the interpreter's run to match.
        if (d.playerStops)
            reported.insert({d.file, d.line});
        // A message with this opening comes from running the interpreter alone. It would make the
        // sets agree although the checker has no check of its own for the fault, so it counts as a
        // failure here.
        EXPECT_FALSE(d.message.startsWith(QStringLiteral("the player stops here")))
            << "found only by running the interpreter: " << d.format().toStdString();
    }
    EXPECT_EQ(reported, playerFailures(game)) << allText(report).toStdString();
}

// The end of the range is exclusive, so the indexes run from 0 to the last case, and a case added
// to the table is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Faults, CheckerFault, ::testing::Range<size_t>(0, faultCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& fault) {
                             return std::string(faultCases()[fault.param].name);
                         });

// A file saved as UTF-8 without a byte order mark is read by the player as
// code page 932; the checker says so once, beside what does not decode.
TEST(Checker, TellsOfUtf8WithoutAByteOrderMark)
{
    GameFixture game;
    writeGoodGame(game);
    QByteArray bytes;
    for (const QString& l : goodChapter())
        bytes += l.toUtf8() + "\r\n";
    game.writeFile(QStringLiteral("dat/p02"), bytes);
    const CheckReport report = runChecker(game);
    // The hint is expected once, on the file as a whole, however many lines fail to decode.
    const auto hint = std::count_if(
        report.diagnostics.begin(), report.diagnostics.end(), [](const Diagnostic& d) {
            return d.file == QStringLiteral("dat/p02") && d.line == 0 &&
                   d.message.contains(QStringLiteral("looks like UTF-8 without a byte order mark"));
        });
    EXPECT_EQ(hint, 1) << allText(report).toStdString();
    // The findings about bytes that do not decode must name code page 932 as the encoding, since
    // that is how the player reads this file.
    for (const Diagnostic& d : report.diagnostics) {
        if (d.message.contains(QStringLiteral("not valid"))) {
            EXPECT_TRUE(d.message.contains(QStringLiteral("(code page 932)")));
        }
    }
}

TEST(Checker, CastSetCarriesOverFromChapterToChapter)
{
    GameFixture game;
    writeGoodGame(game);
    game.writePicture(QStringLiteral("ib00"), QSize(200, 400), QColor(30, 60, 90));
    game.writeScenario(1, {QStringLiteral("B 40"), QStringLiteral("8 1 ,a")});
    // Chapter 2 sets no cast of its own: sprite 40 is in the set, 1 no more.
    game.writeScenario(2, {QStringLiteral("3 1"), QStringLiteral("5 40"), QStringLiteral("6 1"),
                           QStringLiteral("8 1 ,a")});
    const CheckReport report = runChecker(game);
    ASSERT_EQ(report.diagnostics.size(), 1) << allText(report).toStdString();
    EXPECT_EQ(report.diagnostics.front().file, QStringLiteral("dat/p02"));
    EXPECT_EQ(report.diagnostics.front().line, 3);
}

// A waiting sound in a compressed format counts its decoded length: 4545
// frames of IMA ADPCM at 44100 Hz.
TEST(Checker, ACompressedWaitingSoundCountsItsLength)
{
    GameFixture game;
    writeGoodGame(game);
    QFile ima(QStringLiteral(LUMIENO_SOURCE_DIR "/tests/platform/sounds/ima-adpcm.wav"));
    ASSERT_TRUE(ima.open(QIODevice::ReadOnly));
    game.writeFile(QStringLiteral("snd/ima.wav"), ima.readAll());
    game.writeScenario(0, {QStringLiteral("1 ima.wav"), QStringLiteral("8 1 ,a")});
    const CheckReport report = runChecker(game);
    EXPECT_TRUE(report.diagnostics.isEmpty()) << allText(report).toStdString();
    ASSERT_FALSE(report.chapters.isEmpty());
    // 4545 / 44100 is 0.10306 seconds, so 103 ms; the page after the sound adds nothing to this
    // figure.
    EXPECT_EQ(report.chapters.front().waitMs, 103);
}

// Only a waiting sound holds the reader: a background sound of any length,
// and a waiting one of three minutes, are no finding.
TEST(Checker, OnlyAWaitingSoundOverThreeMinutesIsTold)
{
    GameFixture game;
    writeGoodGame(game);
    game.writeFile(QStringLiteral("snd/long.wav"), lowRateSound(2 * 3600));
    game.writeFile(QStringLiteral("snd/three.wav"), lowRateSound(180));
    game.writeScenario(
        0, {QStringLiteral("2 long.wav"), QStringLiteral("1 three.wav"), QStringLiteral("8 1 ,a")});
    // The two hours of long.wav play under command 2 and may not show up in the waiting time; the
    // 180,000 ms below are those of three.wav alone.
    const CheckReport report = runChecker(game);
    EXPECT_TRUE(report.diagnostics.isEmpty()) << allText(report).toStdString();
    ASSERT_FALSE(report.chapters.isEmpty());
    EXPECT_EQ(report.chapters.front().waitMs, 180'000);
}

TEST(Checker, SummaryCountsPagesCharactersAndWaits)
{
    GameFixture game;
    writeGoodGame(game);
    // Must be stored before the checker runs; it comes back as the automatic interval of 5 seconds
    // in the report.
    game.store(QStringLiteral("Message_timer"), QStringLiteral("5"));
    // "＠" is counted as the default name, six characters.
    game.writeScenario(0, {QStringLiteral("8 1 ＠,ab,＠"), QStringLiteral("0 2"),
                           QStringLiteral("1 chime.wav"), QStringLiteral("2 chime.wav"),
                           QStringLiteral("9 0 ,xyz"), QStringLiteral("'8 not a page")});
    const CheckReport report = runChecker(game);
    EXPECT_TRUE(report.diagnostics.isEmpty()) << allText(report).toStdString();
    ASSERT_EQ(report.chapters.size(), 6);
    const ChapterSummary& p00 = report.chapters.front();
    // The lines with commands 8 and 9 are the two pages. The last line starts with an apostrophe,
    // which makes it a comment, so it counts for nothing.
    EXPECT_EQ(p00.pages, 2);
    EXPECT_EQ(p00.waitingPages, 1);
    // "ab" gives 2, the "＠" in the text 6 and "xyz" 3. The "＠" before the first comma names the
    // speaker and is not counted.
    EXPECT_EQ(p00.characters, 2 + 6 + 3);
    EXPECT_EQ(p00.waitMs, 2000 + 500); // the timed wait and the sound that plays to its end
    // The 11 characters take 50 ms each at speed 0 and 150 ms at speed 2, giving 3050 and 4150 ms
    // with the waits. Speed 3 types at once, so only the 2500 ms of waits remain.
    EXPECT_EQ(p00.readingMs(0), 11 * 50 + 2500);
    EXPECT_EQ(p00.readingMs(2), 11 * 150 + 2500);
    EXPECT_EQ(p00.readingMs(3), 2500);
    EXPECT_EQ(report.autoIntervalSeconds, 5);
    // 1100 ms of typing, 2500 ms of waits and one interval of 5 seconds make 8600 ms; the chapter
    // has one waiting page.
    EXPECT_EQ(p00.autoMs(1, report.autoIntervalSeconds), 11 * 100 + 2500 + 5000);
    const QString printed = report.text();
    EXPECT_TRUE(printed.contains(QStringLiteral("interval of 5 s"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("dat/p00"))) << printed.toStdString();
}

TEST(CheckerTool, PrintsTheFindingsAndExitsWithOneOnAnError)
{
    GameFixture game;
    writeGoodGame(game);
    faultyLine(game, QStringLiteral("3 7"));
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty folder for the settings keeps those of the user running the tests out of the
    // result.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // Lets the tool run where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMIENO_CHECK_EXE), {game.folder()});
    // Also false when the program could not be started, so the exit status is read only after a
    // real run of at most 60 seconds.
    ASSERT_TRUE(process.waitForFinished(60000));
    // The exit code means something only after a normal exit; a crash is told apart here.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("dat/p02:7: error: img/back07 is missing\n    3 7\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1 error(s), 0 warning(s)"))) << out.toStdString();

    // The same game mended passes.
    faultyLine(game, QStringLiteral("3 1"));
    // A finished QProcess can be started again and keeps its environment, so the second run has
    // the same settings folder and platform.
    process.start(QStringLiteral(LUMIENO_CHECK_EXE), {game.folder()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

// THE DEMO GAME: it must pass the checker with no error and no warning.
TEST(DemoGame, PassesTheCheckerWithNoErrorAndNoWarning)
{
    // The settings start out empty, so the demo game is checked without any choice a user has
    // stored.
    QTemporaryDir config;
    IniSettingsStore store(config.path());
    const CheckReport report = checkGame({QStringLiteral(LUMIENO_SOURCE_DIR "/game"), &store});
    EXPECT_EQ(report.errorCount(), 0) << report.text().toStdString();
    EXPECT_EQ(report.warningCount(), 0) << report.text().toStdString();
    // A chapter that was not read must not pass merely because nothing was found in it.
    for (const ChapterSummary& chapter : report.chapters)
        EXPECT_TRUE(chapter.read) << chapter.file.toStdString();
}
