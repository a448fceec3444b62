#include "platform/host/sim_host.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "state/game_state.h"
#include "support/case_name.h"
#include "support/striped_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

const QRgb kKey = qRgb(255, 0, 128);

// A picture with key pixels around a block and stripes of colour, told apart
// by n.
QImage picture(int n, QSize size, bool keyed)
{
    return lumieno::testing::stripedPicture(n, size, keyed);
}

// A game's scene on simulated time, told scenario commands.
struct Scene
{
    explicit Scene(const QString& folder) : messages(host, state), scene(state, messages, folder)
    {
        state.TransparentColor = kKey;
    }

    void run(const QString& line)
    {
        // A command is one character, a space and its argument. "A" has no argument, and mid(2) is
        // then empty.
        const QString argument = line.mid(2);
        const auto number = [&] { return static_cast<qint16>(argument.toInt()); };
        switch (line.at(0).toLatin1()) {
        case '3':
            ASSERT_TRUE(scene.ShowBackground(number()).ok()) << line.toStdString();
            break;
        case '4':
            ASSERT_TRUE(scene.ShowEventPicture(number()).ok()) << line.toStdString();
            break;
        case '5':
        case '6':
        case '7':
            // Commands 5, 6 and 7 become positions 0, 1 and 2: "6 -3" calls PlaceSprite(1, -3).
            ASSERT_TRUE(scene.PlaceSprite(line.at(0).toLatin1() - '5', number()).ok())
                << line.toStdString();
            break;
        case 'A':
            scene.ClearScreen();
            break;
        case 'B':
            ASSERT_TRUE(scene.LoadCastSet(argument).ok()) << line.toStdString();
            break;
        default:
            FAIL() << "no such command in this test: " << line.toStdString();
        }
    }

    // The order of these members matters: messages is built from host and state, and scene from
    // state and messages. Members are constructed in the order of declaration and destroyed in
    // reverse.
    SimHost host;
    GameState state;
    MessageWindow messages;
    SceneCompositor scene;
};

struct DeferredCase
{
    const char* name;
    QStringList lines;
};

// A game folder of pictures: two backgrounds, two keyed event pictures,
// three sprites and one wider than its column.
class GamePictures : public ::testing::Test
{
protected:
    GamePictures()
    {
        QDir(folder.path()).mkpath(QStringLiteral("img"));
        for (int n = 1; n <= 2; ++n) {
            write(QStringLiteral("back0%1").arg(n), picture(n, {600, 400}, false));
            write(QStringLiteral("pibent0%1").arg(n), picture(n + 2, {600, 400}, true));
        }
        for (int code = 1; code <= 3; ++code)
            write(CastFileName(static_cast<qint16>(code)), picture(code + 4, {200, 400}, true));
        // Wider than its column: mirrored, it reaches into the next one.
        write(CastFileName(4), picture(8, {300, 400}, true));
    }

    void write(const QString& name, const QImage& image)
    {
        // These names carry no extension, so the format has to be given outright.
        QImageWriter writer(folder.filePath(QStringLiteral("img/") + name), "png");
        ASSERT_TRUE(writer.write(image));
    }

    QTemporaryDir folder;
};

class DeferredSprites : public GamePictures, public ::testing::WithParamInterface<DeferredCase>
{
};

} // namespace

// Operations read unseen, noted as what the scene is made of and drawn once
// when reading unseen ends, leave the scene, its composing surface and the
// pictures held pixel for pixel as drawing each at once does; nothing
// reaches the screen meanwhile.
TEST_P(DeferredSprites, LeaveTheSceneAsDrawingThemAtOnce)
{
    Scene direct(folder.path());
    Scene deferred(folder.path());
    deferred.scene.beginUnseen();
    for (const QString& line : GetParam().lines) {
        direct.run(line);
        const int refreshes = deferred.scene.main().refreshCount();
        deferred.run(line);
        EXPECT_EQ(deferred.scene.main().refreshCount(), refreshes) << line.toStdString();
    }
    ASSERT_TRUE(deferred.scene.endUnseen().ok());
    EXPECT_TRUE(deferred.scene.main().image() == direct.scene.main().image());
    EXPECT_TRUE(deferred.scene.work().image() == direct.scene.work().image());
    EXPECT_TRUE(deferred.scene.back().image() == direct.scene.back().image());
    EXPECT_TRUE(deferred.scene.view().image() == direct.scene.view().image());
    EXPECT_EQ(deferred.scene.main().backgroundColor(), direct.scene.main().backgroundColor());
    // And on from there, drawing at once again.
    direct.run(QStringLiteral("6 1"));
    deferred.run(QStringLiteral("6 1"));
    EXPECT_TRUE(deferred.scene.main().image() == direct.scene.main().image());
}

namespace {

// Scenes of every operation, over each other.
const std::vector<DeferredCase> kScenes{
    DeferredCase{"OverEachOther", {"B 1,2,3", "3 1", "5 1", "5 2", "6 -3", "7 1", "5 -1", "7 0"}},
    DeferredCase{"ACastSetChangedUnderThem", {"B 1,2,3", "3 1", "5 1", "6 3", "B 3,2", "7 2"}},
    DeferredCase{"ThenABackground", {"B 1,2", "3 1", "5 1", "6 -2", "3 2", "7 2"}},
    DeferredCase{"ThenAnOverlay", {"B 1", "3 1", "5 1", "4 -1", "7 -1"}},
    DeferredCase{"ThenAnEventPicture", {"B 1,2", "3 2", "6 2", "4 1", "5 1", "4 0", "7 2"}},
    DeferredCase{"ThenAClearedScreen", {"B 1", "3 1", "5 1", "A", "6 1"}},
    DeferredCase{"OnABlackScene", {"B 2", "3 -1", "6 2", "5 0"}},
    DeferredCase{"PicturesOverEachOther",
                 {"3 1", "4 1", "3 2", "4 -2", "4 0", "3 -1", "3 1", "4 -1", "3 0"}},
    DeferredCase{"CastSetsReplacedBeforeTheyShow",
                 {"B 1,2", "B 2,3", "3 2", "B 3", "6 1", "B 1,2,3", "7 -2", "B 2"}},
    DeferredCase{"ABackgroundAfterTheSprites", {"B 1,2", "3 1", "5 1", "6 -2", "3 2"}},
    DeferredCase{"AClearAfterAnOverlay", {"B 1", "3 2", "4 -2", "A"}},
    DeferredCase{"WideSpritesReachingBesideTheirColumn",
                 {"B 4,1", "3 1", "6 -4", "5 -4", "5 1", "7 1"}},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Table, DeferredSprites, ::testing::ValuesIn(kScenes), CaseName());

namespace {

// A scenario of the given lines, repeated.
QStringList repeated(const QStringList& lines, int times)
{
    QStringList all;
    for (int i = 0; i < times; ++i)
        all << lines;
    return all;
}

} // namespace

// A wide sprite mirrored in the left column reaches into the middle one, and
// each placing of it shows there until that column is placed: however many
// pile up, the scene comes out as drawing them at once.
TEST_F(GamePictures, SpritesPilingUpBesideTheirColumnLeaveTheSceneAsDrawingThemAtOnce)
{
    Scene direct(folder.path());
    Scene unseen(folder.path());
    unseen.scene.beginUnseen();
    const QStringList lines =
        QStringList{"B 4,2", "3 1"} +
        repeated({"5 -4", "7 2", "5 -2"}, static_cast<int>(SceneCompositor::kMaxUnseenPlacings)) +
        QStringList{"7 1"};
    for (const QString& line : lines) {
        direct.run(line);
        unseen.run(line);
    }
    ASSERT_TRUE(unseen.scene.endUnseen().ok());
    EXPECT_TRUE(unseen.scene.main().image() == direct.scene.main().image());
    EXPECT_TRUE(unseen.scene.work().image() == direct.scene.work().image());
}

// What a scene is made of, taken on the way, draws the same scene on a
// compositor of its own: a scene can be kept as what it is made of.
TEST_F(GamePictures, AMakeupDrawsTheSceneOnAnotherCompositor)
{
    Scene direct(folder.path());
    Scene unseen(folder.path());
    unseen.scene.beginUnseen();
    for (const char* line : {"B 1,2,3", "3 1", "5 1", "6 -2", "4 -2", "7 3", "3 2", "5 2"}) {
        direct.run(QString::fromUtf8(line));
        unseen.run(QString::fromUtf8(line));
    }
    const SceneMakeup makeup = *unseen.scene.makeup();
    Scene other(folder.path());
    ASSERT_TRUE(other.scene.draw(makeup).ok());
    EXPECT_TRUE(other.scene.main().image() == direct.scene.main().image());
    EXPECT_TRUE(other.scene.work().image() == direct.scene.work().image());
    EXPECT_TRUE(other.scene.back().image() == direct.scene.back().image());
    EXPECT_TRUE(other.scene.view().image() == direct.scene.view().image());
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(other.scene.chara(slot).picture().image ==
                    direct.scene.chara(slot).picture().image)
            << slot;
}

namespace {

class MadeScenes : public GamePictures, public ::testing::WithParamInterface<DeferredCase>
{
protected:
    // A compositor of its own, drawn from what the scene is made of, leaves
    // every surface as the scene's.
    static void expectRestoredAlike(Scene& scene, const QString& folder)
    {
        ASSERT_NE(scene.scene.made(), nullptr);
        Scene restored(folder);
        ASSERT_TRUE(restored.scene.restore(*scene.scene.made()).ok());
        EXPECT_TRUE(restored.scene.main().image() == scene.scene.main().image());
        EXPECT_EQ(restored.scene.main().backgroundColor(), scene.scene.main().backgroundColor());
        EXPECT_TRUE(restored.scene.work().image() == scene.scene.work().image());
        EXPECT_TRUE(restored.scene.back().image() == scene.scene.back().image());
        EXPECT_TRUE(restored.scene.view().image() == scene.scene.view().image());
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_TRUE(restored.scene.chara(slot).image() == scene.scene.chara(slot).image())
                << "chara(" << slot << ")";
        // And on from there alike, what it is made of going on too.
        restored.state = scene.state;
        for (Scene* each : {&scene, &restored})
            each->run(QStringLiteral("6 1"));
        EXPECT_TRUE(restored.scene.main().image() == scene.scene.main().image());
        ASSERT_NE(restored.scene.made(), nullptr);
    }
};

} // namespace

// What the scene is made of since its compositor was made, read seen or
// with its first lines unseen (going on from the kept place), restores the
// scene on another compositor: a page can be kept as what it is made of.
TEST_P(MadeScenes, RestoreTheSceneOnAnotherCompositor)
{
    const QStringList& lines = GetParam().lines;
    Scene seen(folder.path());
    Scene partlyUnseen(folder.path());
    partlyUnseen.scene.beginUnseen();
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line == lines.size() / 2) {
            ASSERT_TRUE(partlyUnseen.scene.endUnseen().ok());
        }
        seen.run(lines[line]);
        partlyUnseen.run(lines[line]);
    }
    {
        SCOPED_TRACE("seen");
        expectRestoredAlike(seen, folder.path());
    }
    {
        SCOPED_TRACE("partly unseen");
        expectRestoredAlike(partlyUnseen, folder.path());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MadeScenes, ::testing::ValuesIn(kScenes), CaseName());

// Past the placings kept, what the scene is made of is no longer kept: the
// scene is only its pixels then.
TEST_F(GamePictures, SpritesPilingUpPastWhatIsKeptLeaveNoMakeup)
{
    Scene scene(folder.path());
    scene.run(QStringLiteral("B 4"));
    scene.run(QStringLiteral("3 1"));
    for (size_t placing = 0; placing < SceneCompositor::kMaxUnseenPlacings; ++placing)
        scene.run(QStringLiteral("5 -4"));
    EXPECT_NE(scene.scene.made(), nullptr);
    scene.run(QStringLiteral("5 -4"));
    EXPECT_EQ(scene.scene.made(), nullptr);
}

namespace {

// A picture file at fault, and the line that loads it.
struct FaultCase
{
    const char* name;
    const char* line;
    // The pictures too large for the scene, or of the largest size, it needs.
    enum class Large
    {
        None,
        TooLarge,
        NineLargest,
    } large = Large::None;
};

class UnseenPictureFaults : public GamePictures, public ::testing::WithParamInterface<FaultCase>
{
protected:
    UnseenPictureFaults()
    {
        // A PNG whose header holds and whose pixels are cut short: only
        // decoding its pixels finds the fault.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture(5, {600, 400}, false).save(&buffer, "PNG");
        }
        writeBytes(QStringLiteral("back07"), png.left(png.size() / 2));
        writeBytes(QStringLiteral("pibent07"), png.left(png.size() / 2));
        writeBytes(CastFileName(7), png.left(png.size() / 2));
        writeBytes(QStringLiteral("back06"), "not a picture at all");
        QImage large(2500, 1700, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        switch (GetParam().large) {
        case FaultCase::Large::None:
            break;
        case FaultCase::Large::TooLarge:
            // Larger than any picture the scene takes.
            write(QStringLiteral("back08"), large);
            break;
        case FaultCase::Large::NineLargest:
            // Nine sprites of the largest size take more than the pictures
            // held at once may.
            for (int code = 11; code <= 19; ++code)
                write(CastFileName(static_cast<qint16>(code)), large.copy(0, 0, 2400, 1600));
            break;
        }
    }

    void writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(QStringLiteral("img/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the lines before the fault, then the line at fault twice, on a
    // scene drawn at once or unseen: what the line at fault said.
    QStringList faults(Scene& scene)
    {
        for (const char* line : {"B 1,2", "3 1", "5 1", "4 -1"})
            scene.run(QString::fromUtf8(line));
        QStringList said;
        for (int time = 0; time < 2; ++time)
            said << execute(scene.scene, QString::fromUtf8(GetParam().line)).error();
        return said;
    }

    static Status execute(SceneCompositor& scene, const QString& line)
    {
        const qint16 number = static_cast<qint16>(line.mid(2).toInt());
        switch (line.at(0).toLatin1()) {
        case '3':
            return scene.ShowBackground(number);
        case '4':
            return scene.ShowEventPicture(number);
        default:
            return scene.LoadCastSet(line.mid(2));
        }
    }
};

} // namespace

// Read unseen, a picture at fault fails as it does when the scene is drawn,
// with the same words, every time it is loaded, whether the fault is in its
// header or only in its pixels; the scene is left as far as it was read.
TEST_P(UnseenPictureFaults, FailAsWhenTheSceneIsDrawn)
{
    Scene direct(folder.path());
    Scene unseen(folder.path());
    unseen.scene.beginUnseen();
    const QStringList drawn = faults(direct);
    const QStringList checked = faults(unseen);
    ASSERT_FALSE(drawn.first().isEmpty());
    EXPECT_EQ(checked, drawn);
    EXPECT_EQ(drawn.last(), drawn.first());
    ASSERT_TRUE(unseen.scene.endUnseen().ok());
    EXPECT_TRUE(unseen.scene.main().image() == direct.scene.main().image());
    EXPECT_EQ(unseen.state.CastCodes, direct.state.CastCodes);
    EXPECT_EQ(unseen.state.CastCount, direct.state.CastCount);
}

INSTANTIATE_TEST_SUITE_P(Table, UnseenPictureFaults,
                         ::testing::Values(FaultCase{"Missing", "3 5"},
                                           FaultCase{"NotAPicture", "3 6"},
                                           FaultCase{"PixelsCutShort", "3 7"},
                                           FaultCase{"EventPicturePixelsCutShort", "4 -7"},
                                           FaultCase{"SpritePixelsCutShort", "B 3,7"},
                                           FaultCase{"TooLarge", "3 8", FaultCase::Large::TooLarge},
                                           FaultCase{"OverWhatThePicturesMayTake",
                                                     "B 11,12,13,14,15,16,17,18,19",
                                                     FaultCase::Large::NineLargest}),
                         CaseName());

// A picture that changes between being checked and being drawn (saved while
// reading went on) is told when the scene is drawn, naming the file, and the
// scene is left as it was.
TEST_F(GamePictures, APictureChangedSinceItWasCheckedFailsToDraw)
{
    Scene unseen(folder.path());
    unseen.run(QStringLiteral("3 1"));
    const QImage before = unseen.scene.main().image();
    unseen.scene.beginUnseen();
    unseen.run(QStringLiteral("3 2"));
    QFile file(folder.filePath(QStringLiteral("img/back02")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("saved half way");
    file.close();
    const QString error = unseen.scene.endUnseen().error();
    EXPECT_TRUE(error.contains(QStringLiteral("img/back02"))) << error.toStdString();
    EXPECT_FALSE(error.contains(folder.path())) << error.toStdString();
    EXPECT_TRUE(unseen.scene.main().image() == before);
    EXPECT_FALSE(unseen.scene.isUnseen());
}

// A page passed unseen leaves the message window, and its log, as typing it
// out at once and moving on from it do.
TEST(PassedPages, LeaveTheMessageWindowAsTypingThemOut)
{
    const QStringList pages{QStringLiteral("9 1 語り手,流れる頁,二行目"),
                            QStringLiteral("9 3 ＠,重なる"), QStringLiteral("8 2 ＠,待つ頁"),
                            QStringLiteral("9 2 ,また流れる"), QStringLiteral("8 1 ,最後")};
    SimHost host;
    GameState state;
    state.CharaName = QStringLiteral("ユウ");
    MessageWindow typed(host, state);
    MessageWindow passed(host, state);
    for (const QString& line : pages) {
        const bool waits = line.startsWith(u'8');
        const QString text = line.mid(2);
        bool done = false;
        typed.ShowMessage(text, [&] { done = true; });
        // The page counts as finished only once its callback has run, which the event processing
        // below gives it the chance to do.
        typed.typeRestAtOnce();
        host.processPendingEvents();
        ASSERT_TRUE(done);
        // Moving on from a page that waits (command 8) empties the window and hides the balloon.
        // After a command 9 page the window is left as it stands, so the next page meets what the
        // last one left.
        if (waits) {
            typed.clear();
            typed.setBalloonVisible(false);
        }
        passed.passPage(text, waits);
        EXPECT_TRUE(passed.textBox().image() == typed.textBox().image()) << line.toStdString();
        EXPECT_EQ(passed.name(), typed.name()) << line.toStdString();
        EXPECT_EQ(passed.balloonVisible(), typed.balloonVisible()) << line.toStdString();
        EXPECT_EQ(passed.balloonLeft(), typed.balloonLeft()) << line.toStdString();
        EXPECT_EQ(passed.isTypedOut(), typed.isTypedOut()) << line.toStdString();
    }
    // Equal sizes are required before the loop, which indexes both logs by the length of one.
    ASSERT_EQ(passed.pageLog().size(), typed.pageLog().size());
    for (qsizetype i = 0; i < typed.pageLog().size(); ++i)
        EXPECT_EQ(passed.pageLog().at(i).lines, typed.pageLog().at(i).lines);
}
