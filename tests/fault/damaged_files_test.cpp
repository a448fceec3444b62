/*
 * Feeds damaged pictures and scenarios to the player's code and to the checker, and expects a
 * reported error or a normal run within a memory bound. Each test writes its files into a
 * GameFixture folder, takes a memory baseline, runs the player on simulated time and then the
 * checker on the same folder, and measures growth last. Pictures are a table of cases for one
 * parameterised test; the scenario tests share play(), which runs a ChapterRunner against a
 * FakeStage.
 */
#include "check/game_checker.h"
#include "fault_support.h"
#include "platform/display/picture_loader.h"
#include "platform/host/timer.h"
#include "platform/text/cp932.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "script/chapter_runner.h"
#include "script/executed_line.h"
#include "script/fake_stage.h"
#include "script/interpreter.h"
#include "support/case_name.h"
#include "support/game_fixture.h"
#include "support/picture_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// The first 60 bytes of this, the TruncatedPng case, still hold the 8-byte signature and the
// 25-byte IHDR chunk, so the size can be read and the picture data is what breaks off.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(20, 40, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct DamagedPicture
{
    const char* name;
    // A function, so that the bytes are made while the test runs and not when the table of cases
    // is set up.
    std::function<QByteArray()> bytes;
    // Refused with a message; otherwise shown as far as it goes (a BMP cut
    // short keeps its size, the missing rows blank).
    bool refused = true;
};

class DamagedPictureTest : public ::testing::TestWithParam<DamagedPicture>
{
};

} // namespace

// A damaged background is refused with a message, by the player and by the
// checker, without taking memory for what its header claims.
TEST_P(DamagedPictureTest, IsReportedWithinBoundedMemory)
{
    GameFixture game;
    game.writeFile(QStringLiteral("img/back01"), GetParam().bytes());
    for (int chapter = 0; chapter < 6; ++chapter)
        game.writeScenario(chapter, {QStringLiteral("3 1"), QStringLiteral("8 1 ,a")});
    // Taken after the files are written, so that making them does not count as growth.
    const qint64 before = peakRss();

    const Result<Picture> picture = loadPictureFile(game.folder() + QStringLiteral("/img/back01"));
    EXPECT_EQ(!picture.ok(), GetParam().refused);
    EXPECT_EQ(picture.error().isEmpty(), !GetParam().refused);

    FakeStage stage;
    MessageWindow messages(game.host(), game.state());
    SceneCompositor scene(game.state(), messages, game.folder());
    auto tmWait = game.host().createTimer();
    auto tmAuto = game.host().createTimer();
    Interpreter interpreter({game.host(), game.state(), scene, messages, stage, *tmWait, *tmAuto});
    const ExecutedLine outcome = executeLine(interpreter, game.host(), QStringLiteral("3 1"));
    EXPECT_EQ(outcome.failed(), GetParam().refused);
    if (GetParam().refused) {
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("img/back01")))
            << outcome.error.toStdString();
    }

    const check::CheckReport report = check::checkGame({game.folder(), &game.store()});
    if (GetParam().refused) {
        EXPECT_EQ(report.exitStatus(), 1);
        ASSERT_FALSE(report.diagnostics.isEmpty());
        EXPECT_EQ(report.diagnostics.front().line, 1);
        EXPECT_TRUE(report.diagnostics.front().message.contains(QStringLiteral("img/back01")));
    } else {
        EXPECT_EQ(report.exitStatus(), 0);
    }

    EXPECT_LT(memoryGrowth(before), kMemoryBound);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DamagedPictureTest,
    ::testing::Values(
        DamagedPicture{"TruncatedPng", [] { return pngOf(QSize(600, 400)).left(60); }},
        DamagedPicture{"TruncatedBmp",
                       [] {
                           QImage image(600, 400, QImage::Format_RGB32);
                           image.fill(Qt::red);
                           QByteArray bytes;
                           QBuffer buffer(&bytes);
                           buffer.open(QIODevice::WriteOnly);
                           image.save(&buffer, "BMP");
                           // Uncompressed rows of 600 pixels take 1800 bytes at 3 bytes a pixel,
                           // so 1000 bytes hold the header and less than one of the 400 rows.
                           return bytes.left(1000);
                       },
                       false},
        DamagedPicture{"Garbage", [] { return garbage(4096, 7); }},
        DamagedPicture{"GarbageAfterPngSignature",
                       [] { return QByteArray("\x89PNG\r\n\x1a\n", 8) + garbage(4096, 8); }},
        DamagedPicture{"HugePng", [] { return pngDeclaring(60000, 60000); }},
        DamagedPicture{"HugeBmp", [] { return bmpDeclaring(100000, 100000); }},
        DamagedPicture{"HugeNegativeBmp", [] { return bmpDeclaring(-2147483647, -2147483647); }},
        DamagedPicture{"HugeGif", [] { return gifDeclaring(65535, 65535); }},
        DamagedPicture{"Empty", [] { return QByteArray(); }}),
    CaseName());

namespace {

// Plays the game from the prologue over the simulated host, the player moving
// on from every page, until reading stops for good, the settings dialog of the
// prologue's end has opened, or the simulated time runs out.
struct PlayResult
{
    bool finished = false;
    FakeStage stage;
};

void play(GameFixture& fixture, PlayResult& result, qint16 speed)
{
    ResetGameState(fixture.state());
    fixture.state().MessageSpeed = speed;
    ChapterRunner runner({fixture.host(), fixture.store(), fixture.state()}, result.stage);
    // Plays the part of the reader: clicks only while the stage shows the next marker, and returns
    // whether it did. Set before Load() so that the first page is answered too.
    fixture.host().setIdleHandler([&] {
        if (!result.stage.nextMarker)
            return false;
        runner.nextMarkerClicked();
        return true;
    });
    runner.Load();
    // The limit is 86,400,000 ms, one simulated day. If it runs out first, finished is false,
    // which is how a run that never ends shows up.
    result.finished = fixture.host().runUntil(
        [&] { return runner.isStopped() || result.stage.settingsDialogs > 0; }, 24LL * 3'600'000);
    // The handler refers to the local runner, while the host lives on with the fixture, so it must
    // go before this function returns.
    fixture.host().setIdleHandler({});
}

} // namespace

// Random bytes as a scenario: the player reports an error or plays through.
TEST(DamagedScenario, RandomBytesAreReportedOrPlayedThrough)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        GameFixture fixture;
        fixture.writeFile(QStringLiteral("dat/p00"), garbage(32 * 1024, seed));
        const qint64 before = peakRss();
        PlayResult result;
        play(fixture, result, 1);
        EXPECT_TRUE(result.finished) << "seed " << seed;
        // None when the bytes play through, one when they are refused; a second would mean that
        // reading went on after an error.
        EXPECT_TRUE(result.stage.errors.size() <= 1) << "seed " << seed;
        const check::CheckReport report = check::checkGame({fixture.folder(), &fixture.store()});
        // The later chapters are missing: always an error.
        EXPECT_EQ(report.exitStatus(), 1);
        EXPECT_LT(memoryGrowth(before), kMemoryBound) << "seed " << seed;
    }
}

// 100 MB of comment lines, then one page: read through in one go, in bounded
// memory, by the player and by the checker.
TEST(DamagedScenario, HundredMegabytesOfCommentsAreReadInBoundedMemory)
{
    GameFixture fixture;
    const QString path = fixture.folder() + QStringLiteral("/dat/p00");
    {
        // The inner scope closes the file, which writes out its buffer, before its size is read
        // and the game opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 2 + 96 + 2 = 100 bytes a line: 10,000 lines make a block of 1,000,000 bytes, and 105
        // blocks make 105,000,000, above the size asserted below.
        const QByteArray line = "' " + QByteArray(96, 'x') + "\r\n";
        QByteArray block;
        for (int i = 0; i < 10'000; ++i)
            block += line;
        for (int i = 0; i < 105; ++i)
            ASSERT_EQ(file.write(block), block.size());
        file.write(encodeCp932(QStringLiteral("8 1 ,おわり")) + "\r\n");
    }
    ASSERT_GE(QFile(path).size(), 100LL * 1000 * 1000);
    const qint64 before = peakRss();

    PlayResult result;
    play(fixture, result, 3);
    EXPECT_TRUE(result.finished);
    EXPECT_TRUE(result.stage.errors.isEmpty());
    EXPECT_EQ(result.stage.settingsDialogs, 1);

    const check::CheckReport report = check::checkGame({fixture.folder(), &fixture.store()});
    ASSERT_FALSE(report.chapters.isEmpty());
    // The one page stands after all the comments, so counting it shows that the checker got to the
    // end of the file.
    EXPECT_EQ(report.chapters.front().pages, 1);
    EXPECT_LT(memoryGrowth(before), kMemoryBound);
    QFile::remove(path);
}

// A page line of 1 MB: the player reads the start of it and types it, the
// checker warns, both in bounded memory.
TEST(DamagedScenario, OneMegabyteLineIsCutAndPlayed)
{
    GameFixture fixture;
    // The repeated kana takes two bytes in CP932, so 512 * 1024 of them are exactly 1,048,576
    // bytes, before the start of the line is added.
    const QByteArray page = encodeCp932(QStringLiteral("8 1 名前,")) +
                            encodeCp932(QString(512 * 1024, QChar(u'あ'))) + "\r\n";
    ASSERT_GE(page.size(), 1024 * 1024);
    fixture.writeFile(QStringLiteral("dat/p00"), page);
    const qint64 before = peakRss();

    PlayResult result;
    play(fixture, result, 1);
    EXPECT_TRUE(result.finished);
    EXPECT_TRUE(result.stage.errors.isEmpty()) << result.stage.errors.join(u'\n').toStdString();
    // The dialog belongs to the prologue's end, so the overlong line did not stop the reading.
    EXPECT_EQ(result.stage.settingsDialogs, 1);

    const check::CheckReport report = check::checkGame({fixture.folder(), &fixture.store()});
    QStringList messages;
    // The missing later chapters bring errors of their own, so only the messages about this file
    // are kept.
    for (const check::Diagnostic& d : report.diagnostics)
        if (d.file == QStringLiteral("dat/p00"))
            messages << d.message;
    EXPECT_TRUE(messages.join(u'\n').contains(QStringLiteral("longer than")))
        << messages.join(u'\n').toStdString();
    EXPECT_LT(memoryGrowth(before), kMemoryBound);
}
