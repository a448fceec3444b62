/*
 * Checks the scene pixel for pixel: small pictures with known colour patterns are written as PNG
 * files into a temporary folder, shown through the compositor, and the result is compared with an
 * expected image computed independently here. The back surface holds the last background picture,
 * and sprites and overlays are composed over it, so most tests show a background before anything
 * else. Sprites also need a cast set loaded first, which maps each code to a slot. Operations
 * return an error text that is empty on success, and a failed one is expected to leave the screen
 * as it was.
 */
#include "present/scene_compositor.h"

#include "platform/host/sim_host.h"
#include "present/message_window.h"
#include "state/game_state.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

using namespace lumieno;

namespace {

// The see-through colour of the test pictures. The patterns below never produce it by chance:
// backgrounds have a small red value, event pictures a blue of 200, and sprites a green of 50 or
// 150, while this has green 0.
const QRgb kKey = qRgb(255, 0, 128);

// RGB32 throughout, because QImage equality also needs equal formats and these images are compared
// directly with the surfaces.
QImage makeImage(int width, int height, const std::function<QRgb(int, int)>& pixel)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

// Red carries the picture number and green and blue the position, so a wrong picture, a shift or a
// mirroring all show up in a comparison.
QImage backgroundImage(int n, int width = 600, int height = 400)
{
    return makeImage(width, height, [n](int x, int y) { return qRgb(n, x % 256, y % 256); });
}

QImage eventImage(int n, int width = 600, int height = 400)
{
    // Key stripes, so an overlay shows the background between them.
    return makeImage(width, height, [n](int x, int y) {
        // Stripes ten pixels wide, one in three see-through: columns 0 to 9, 30 to 39, 60 to 69
        // and so on.
        return (x / 10) % 3 == 0 ? kKey : qRgb(100 + n, y % 256, 200);
    });
}

// A sprite whose left and right halves differ, with key pixels around it.
QImage spriteImage(int code)
{
    // The uneven borders (20 columns on the left, none on the right) and the green that changes at
    // x = 100 make a mirrored sprite differ from a plain one.
    return makeImage(200, 400, [code](int x, int y) {
        if (x < 20 || y < 30 || (x + y) % 7 == 0)
            return kKey;
        return qRgb(code % 256, x < 100 ? 50 : 150, y % 256);
    });
}

QImage filled(QRgb colour, int width = 600, int height = 400)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The column of `scene` with the sprite laid over it at x, as the player must see it.
QImage withSprite(QImage scene, const QImage& sprite, int x, bool mirrored)
{
    // Works on its own copy of the scene, since the argument is taken by value. Mirroring reads
    // the sprite from the right: scene column x + 0 gets sprite column 199, and x + 199 gets
    // column 0.
    for (int y = 0; y < 400; ++y)
        for (int i = 0; i < 200; ++i) {
            const QRgb pixel = sprite.pixel(mirrored ? 199 - i : i, y);
            if (pixel != kKey)
                scene.setPixel(x + i, y, pixel);
        }
    return scene;
}

// `base` with the columns [x, x + 200) taken from `column`.
QImage withColumn(QImage base, const QImage& column, int x)
{
    // Copies see-through-coloured pixels like any others, so `column` has to be a finished scene,
    // such as one made by withSprite.
    for (int y = 0; y < 400; ++y)
        for (int i = x; i < x + 200; ++i)
            base.setPixel(i, y, column.pixel(i, y));
    return base;
}

// Members are built in the order they are declared, and the compositor takes the folder path, the
// state and the message window, so it has to stay last. Each test gets a new folder and a new
// scene.
class SceneCompositorTest : public ::testing::Test
{
protected:
    SceneCompositorTest() : messages(host, state), scene(state, messages, folder.path())
    {
        // Set after the compositor is built, so these tests rely on the colour being taken from
        // the state later, when pictures are put to use.
        state.TransparentColor = kKey;
        state.MessageSpeed = 3;
        QDir(folder.path()).mkpath(QStringLiteral("img"));
    }

    void writePicture(const QString& name, const QImage& image)
    {
        // The picture names have no extension to tell the format from, so it is given outright.
        // PNG loses nothing, which the exact comparisons depend on.
        QImageWriter writer(folder.filePath(QStringLiteral("img/") + name), "png");
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    }

    void writeSprites(std::initializer_list<int> codes)
    {
        // File names come from CastFileName, the same function whose ranges the last test checks,
        // so sprites are found under the names the cast set looks for.
        for (const int code : codes)
            writePicture(CastFileName(static_cast<qint16>(code)), spriteImage(code));
    }

    // Converted so that a main surface in another format still compares equal to the RGB32 images
    // expected.
    QImage mainImage() { return scene.main().image().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir folder;
    SimHost host;
    GameState state;
    MessageWindow messages;
    SceneCompositor scene;
};

} // namespace

TEST_F(SceneCompositorTest, SurfacesStartWithTheirSizesAndColours)
{
    for (Surface* surface : {&scene.main(), &scene.back(), &scene.work()}) {
        EXPECT_EQ(surface->size(), QSize(600, 400));
        EXPECT_EQ(surface->image(), filled(qRgb(0, 0, 0)));
    }
    // The view starts white while the scene's own surfaces start black; the two differ again in
    // what a small picture leaves around it.
    EXPECT_EQ(scene.view().image(), filled(qRgb(255, 255, 255)));
    for (int slot = 0; slot < SceneCompositor::kCharaSlots; ++slot) {
        EXPECT_EQ(scene.chara(slot).size(), QSize(200, 400));
        EXPECT_EQ(scene.chara(slot).image(), filled(qRgb(255, 255, 255), 200, 400));
    }
}

TEST_F(SceneCompositorTest, BackgroundPictureFillsTheScene)
{
    // Numbers are padded to two digits, so 5 is read from back05, while 123 in the next test keeps
    // its three digits as back123.
    writePicture(QStringLiteral("back05"), backgroundImage(5));

    EXPECT_EQ(scene.ShowBackground(5).error(), QString());

    EXPECT_EQ(mainImage(), backgroundImage(5));
    EXPECT_EQ(scene.back().image(), backgroundImage(5));
}

TEST_F(SceneCompositorTest, SmallerBackgroundLeavesTheRestBlack)
{
    writePicture(QStringLiteral("back123"), backgroundImage(123, 300, 250));

    ASSERT_EQ(scene.ShowBackground(123).error(), QString());

    QImage expected = filled(qRgb(0, 0, 0));
    const QImage small = backgroundImage(123, 300, 250);
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 300; ++x)
            expected.setPixel(x, y, small.pixel(x, y));
    // The picture sits unscaled in the top left corner; an overlaid event picture of another size
    // is stretched instead.
    EXPECT_EQ(mainImage(), expected);
}

TEST_F(SceneCompositorTest, BlackAndWhiteScenesChangeTheVisibleSceneAlone)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());

    // 0 and -1 are scenes without a file: white and black. Other negative numbers are looked up as
    // pictures, as -3 is in the test of missing files.
    EXPECT_EQ(scene.ShowBackground(0).error(), QString());
    EXPECT_EQ(mainImage(), filled(qRgb(255, 255, 255)));
    EXPECT_EQ(scene.ShowBackground(-1).error(), QString());
    EXPECT_EQ(mainImage(), filled(qRgb(0, 0, 0)));
    // The back surface must keep the real picture, because a sprite placed on the white or black
    // scene takes its column from there.
    EXPECT_EQ(scene.back().image(), backgroundImage(1));
}

TEST_F(SceneCompositorTest, EmptySpriteCodeRestoresTheColumnAndKeepsTheOthers)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    // Whatever the player sees stays in the other columns.
    scene.main().image().fill(qRgb(7, 8, 9));

    // Code 0 means no sprite. Column 1 covers x = 200 to 399, and only there does the background
    // replace the plain colour filled in above.
    EXPECT_EQ(scene.PlaceSprite(1, 0).error(), QString());

    EXPECT_EQ(mainImage(), withColumn(filled(qRgb(7, 8, 9)), backgroundImage(1), 200));
}

TEST_F(SceneCompositorTest, SpriteIsPlacedPlainOrMirrored)
{
    writePicture(QStringLiteral("back02"), backgroundImage(2));
    writeSprites({12, 40});
    ASSERT_EQ(scene.ShowBackground(2).error(), QString());
    // The codes go to slots in list order, 40 to slot 0 and 12 to slot 1; placing then goes by
    // code, and the first argument is the screen column.
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("40,12")).error(), QString());

    ASSERT_EQ(scene.PlaceSprite(0, -12).error(), QString());
    EXPECT_EQ(mainImage(), withSprite(backgroundImage(2), spriteImage(12), 0, true));

    // The mirrored sprite must be gone before the plain one is drawn: were the column not restored
    // first, its pixels would show through the see-through parts of the new one.
    ASSERT_EQ(scene.PlaceSprite(0, 12).error(), QString());
    ASSERT_EQ(scene.PlaceSprite(2, 40).error(), QString());
    EXPECT_EQ(mainImage(), withSprite(withSprite(backgroundImage(2), spriteImage(12), 0, false),
                                      spriteImage(40), 400, false));
}

TEST_F(SceneCompositorTest, SpriteOnABlackSceneShowsTheEarlierBackgroundInItsColumn)
{
    writePicture(QStringLiteral("back03"), backgroundImage(3));
    writeSprites({5});
    ASSERT_EQ(scene.ShowBackground(3).error(), QString());
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());
    ASSERT_EQ(scene.ShowBackground(-1).error(), QString());

    // Only x = 400 to 599 is composed anew from the back surface, so the other two columns stay
    // black beside a strip of background.
    ASSERT_EQ(scene.PlaceSprite(2, 5).error(), QString());

    const QImage column = withSprite(backgroundImage(3), spriteImage(5), 400, false);
    EXPECT_EQ(mainImage(), withColumn(filled(qRgb(0, 0, 0)), column, 400));
}

TEST_F(SceneCompositorTest, NewBackgroundRemovesTheSprites)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writePicture(QStringLiteral("back02"), backgroundImage(2));
    writeSprites({5});
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());
    ASSERT_EQ(scene.PlaceSprite(1, 5).error(), QString());

    // No separate removal is needed: showing a background rewrites the whole scene.
    ASSERT_EQ(scene.ShowBackground(2).error(), QString());

    EXPECT_EQ(mainImage(), backgroundImage(2));
}

TEST_F(SceneCompositorTest, EventPicturesPlainAndOverlaidHideTheSprites)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writePicture(QStringLiteral("pibent03"), eventImage(3));
    writeSprites({5});
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());
    ASSERT_EQ(scene.PlaceSprite(0, 5).error(), QString());

    ASSERT_EQ(scene.ShowEventPicture(3).error(), QString());
    // A plain event picture is shown as it is, so its stripes appear in the key colour itself;
    // only the overlay treats them as see-through.
    EXPECT_EQ(mainImage(), eventImage(3));

    ASSERT_EQ(scene.PlaceSprite(1, 5).error(), QString());
    // A negative number overlays the same file, here pibent03. It is laid on the back surface, not
    // on what was visible, so neither the sprite just placed nor the earlier event picture may
    // show between the stripes.
    ASSERT_EQ(scene.ShowEventPicture(-3).error(), QString());
    QImage expected = backgroundImage(1);
    const QImage overlay = eventImage(3);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            if (overlay.pixel(x, y) != kKey)
                expected.setPixel(x, y, overlay.pixel(x, y));
    EXPECT_EQ(mainImage(), expected);

    // Back to the bare background, without sprites or event picture.
    ASSERT_EQ(scene.ShowEventPicture(0).error(), QString());
    EXPECT_EQ(mainImage(), backgroundImage(1));
}

TEST_F(SceneCompositorTest, OverlaidEventPictureOfAnotherSizeIsStretchedToTheScene)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writePicture(QStringLiteral("pibent04"), eventImage(4, 300, 200));
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());

    ASSERT_EQ(scene.ShowEventPicture(-4).error(), QString());

    // Twice the size in both directions without smoothing: scene pixel (401, 7) comes from picture
    // pixel (200, 3). Blended colours would fail here, and would also blur the edges of the
    // see-through stripes.
    const QImage small = eventImage(4, 300, 200);
    QImage expected = backgroundImage(1);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            if (small.pixel(x / 2, y / 2) != kKey)
                expected.setPixel(x, y, small.pixel(x / 2, y / 2));
    EXPECT_EQ(mainImage(), expected);
}

TEST_F(SceneCompositorTest, SmallerPlainEventPictureLeavesTheRestWhite)
{
    writePicture(QStringLiteral("pibent07"), eventImage(7, 250, 100));

    ASSERT_EQ(scene.ShowEventPicture(7).error(), QString());

    // White is what the view starts with, so it surrounds a small event picture, where a small
    // background is surrounded by black.
    QImage expected = filled(qRgb(255, 255, 255));
    const QImage small = eventImage(7, 250, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 250; ++x)
            expected.setPixel(x, y, small.pixel(x, y));
    EXPECT_EQ(mainImage(), expected);
}

TEST_F(SceneCompositorTest, SpriteOverAnEventPictureKeepsItInTheOtherColumns)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writePicture(QStringLiteral("pibent02"), eventImage(2));
    writeSprites({5});
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());
    ASSERT_EQ(scene.ShowEventPicture(2).error(), QString());
    // The picture shown whole is the scene's pixels, until a sprite is drawn.
    EXPECT_EQ(std::as_const(scene.main()).image().constBits(),
              scene.view().picture().image.constBits());

    ASSERT_EQ(scene.PlaceSprite(1, -5).error(), QString());

    // The sprite's column shows the background and not the event picture, since columns are always
    // restored from the back surface.
    const QImage column = withSprite(backgroundImage(1), spriteImage(5), 200, true);
    EXPECT_EQ(mainImage(), withColumn(eventImage(2), column, 200));
    // The view still holds the event picture whole, although the scene no longer shows all of it:
    // drawing the sprite must not write into the pixels the two shared.
    EXPECT_EQ(scene.view().picture().image, eventImage(2));
    EXPECT_EQ(scene.back().image(), backgroundImage(1));
    ASSERT_EQ(scene.ShowEventPicture(0).error(), QString());
    EXPECT_EQ(mainImage(), backgroundImage(1));
}

TEST_F(SceneCompositorTest, PlacingASpriteReadsNoFile)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writeSprites({5});
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());
    // With the folder gone, the placing below can only work from what the background and cast set
    // loads kept in memory.
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("img"))).removeRecursively());

    EXPECT_EQ(scene.PlaceSprite(0, 5).error(), QString());

    EXPECT_EQ(mainImage(), withSprite(backgroundImage(1), spriteImage(5), 0, false));
}

TEST_F(SceneCompositorTest, EveryOperationRefreshesTheSceneOnce)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writePicture(QStringLiteral("pibent01"), eventImage(1));
    writeSprites({5});
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());
    // Loading a cast set changes nothing visible, so it asks for no refresh.
    EXPECT_EQ(scene.main().refreshCount(), 0);

    // The list runs in order on one scene, background first, so each later entry has a picture on
    // the back surface to work from.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"background", [&] { EXPECT_EQ(scene.ShowBackground(1).error(), QString()); }},
        {"black", [&] { EXPECT_EQ(scene.ShowBackground(-1).error(), QString()); }},
        {"white", [&] { EXPECT_EQ(scene.ShowBackground(0).error(), QString()); }},
        {"event", [&] { EXPECT_EQ(scene.ShowEventPicture(1).error(), QString()); }},
        {"overlay", [&] { EXPECT_EQ(scene.ShowEventPicture(-1).error(), QString()); }},
        {"bare", [&] { EXPECT_EQ(scene.ShowEventPicture(0).error(), QString()); }},
        {"sprite", [&] { EXPECT_EQ(scene.PlaceSprite(2, -5).error(), QString()); }},
        {"empty column", [&] { EXPECT_EQ(scene.PlaceSprite(2, 0).error(), QString()); }},
        {"clear", [&] { scene.ClearScreen(); }},
    };
    for (const auto& [name, operation] : operations) {
        const int before = scene.main().refreshCount();
        operation();
        // Exactly one more: none would leave the old scene on screen, and a second could let a
        // half-composed scene be seen.
        EXPECT_EQ(scene.main().refreshCount(), before + 1) << name;
    }
}

TEST_F(SceneCompositorTest, ClearScreenBlackensTheSceneAndEmptiesTheMessageWindow)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.ShowBackground(0).error(), QString());
    // The simulated clock is never run here, so the clear comes while the page is still waiting to
    // be typed; the name and the balloon marker are set at once.
    messages.ShowMessage(QStringLiteral("2,名前,国"));

    // The scene was white just before, so the black below can only come from the clear.
    scene.ClearScreen();

    EXPECT_EQ(mainImage(), filled(qRgb(0, 0, 0)));
    EXPECT_EQ(messages.name(), QString());
    EXPECT_EQ(messages.textBox().image(), filled(qRgb(255, 255, 255), 569, 81));
    EXPECT_EQ(scene.back().image(), backgroundImage(1));
    // The balloon marker stays.
    EXPECT_TRUE(messages.balloonVisible());
}

TEST_F(SceneCompositorTest, CastSetWithTheSameCodeTwiceFindsTheLowerSlot)
{
    writeSprites({5, 7, 12});

    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("7,5,-12,5")).error(), QString());

    // CastCount is the index of the last code, one less than their number: four codes give 3.
    EXPECT_EQ(state.CastCount, 3);
    EXPECT_EQ(FindCastSlot(state, 7), 0);
    EXPECT_EQ(FindCastSlot(state, 5), 1);
    EXPECT_EQ(FindCastSlot(state, 12), 2);
    // A code that is not in the set gives the slot after the last one, here 3 + 1 = 4.
    EXPECT_EQ(FindCastSlot(state, 99), 4);
    // The sign is dropped when the set is loaded, so -12 is kept and found as 12.
    EXPECT_EQ(state.CastCodes[2], 12);
    EXPECT_EQ(scene.chara(2).picture().image, spriteImage(12));
    // The second 5 still loads its picture into slot 3, though a search stops at slot 1.
    EXPECT_EQ(scene.chara(3).picture().image, spriteImage(5));
}

TEST_F(SceneCompositorTest, MemoryGoesOnlyToWhatTheSceneUses)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writeSprites({5, 7, 12});

    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("7,5,12")).error(), QString());

    // The cast set's sprites wait as their files until they are placed.
    for (int slot = 0; slot < SceneCompositor::kCharaSlots; ++slot)
        EXPECT_EQ(scene.spritePacked(slot), slot <= 2) << "slot " << slot;
    // Takes a const Surface and uses constBits, so looking at the address cannot itself make
    // QImage detach and end the sharing being checked.
    const auto pixelsOf = [](const Surface& surface) { return surface.image().constBits(); };
    // The background picture that fills the scene is the background surface,
    // and the scene shows those very pixels.
    EXPECT_EQ(pixelsOf(scene.back()), scene.back().picture().image.constBits());
    EXPECT_EQ(pixelsOf(scene.main()), pixelsOf(scene.back()));
    EXPECT_EQ(mainImage(), backgroundImage(1));
    EXPECT_FALSE(scene.view().holdsPixels());
    EXPECT_FALSE(scene.work().holdsPixels());

    // Placing a sprite makes its pixels, and only its; it composes on work,
    // and the scene takes pixels of its own while the background stays shared.
    ASSERT_EQ(scene.PlaceSprite(1, -12).error(), QString());
    EXPECT_EQ(mainImage(), withSprite(backgroundImage(1), spriteImage(12), 200, true));
    // Code 12 is the third of the set, so slot 2 is the one unpacked, whichever column it is shown
    // in.
    EXPECT_FALSE(scene.spritePacked(2));
    EXPECT_TRUE(scene.spritePacked(0));
    EXPECT_TRUE(scene.spritePacked(1));
    EXPECT_NE(pixelsOf(scene.main()), pixelsOf(scene.back()));
    EXPECT_EQ(pixelsOf(scene.back()), scene.back().picture().image.constBits());
    EXPECT_EQ(scene.back().image(), backgroundImage(1));

    // A slot holds its picture and no pixels of its own; the slots no cast
    // set loaded hold nothing.
    for (int slot = 0; slot < SceneCompositor::kCharaSlots; ++slot) {
        EXPECT_FALSE(scene.chara(slot).holdsPixels()) << "slot " << slot;
        EXPECT_EQ(scene.chara(slot).picture().isEmpty(), slot > 2) << "slot " << slot;
    }
}

// A sprite is read once, when its cast set is loaded: a file changed or gone
// by the time it is placed changes nothing on the screen.
TEST_F(SceneCompositorTest, ASpriteShowsWhatItsCastSetLoaded)
{
    writeSprites({5, 7});
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5,7")).error(), QString());
    // Slot 0 was loaded from the earlier file, so the picture for code 99 written over it must not
    // appear.
    writePicture(CastFileName(5), spriteImage(99));
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("img/") + CastFileName(7))));

    ASSERT_EQ(scene.PlaceSprite(0, 5).error(), QString());
    ASSERT_EQ(scene.PlaceSprite(2, -7).error(), QString());

    // No background was shown, so the sprites stand on the black the back surface starts with.
    EXPECT_EQ(mainImage(), withSprite(withSprite(filled(qRgb(0, 0, 0)), spriteImage(5), 0, false),
                                      spriteImage(7), 400, true));
}

TEST_F(SceneCompositorTest, CastSetOfTwentyOneCodesFillsEverySlot)
{
    QStringList codes;
    for (int i = 0; i < 21; ++i) {
        writeSprites({i + 1});
        codes << QString::number(i + 1);
    }

    ASSERT_EQ(scene.LoadCastSet(codes.join(QLatin1Char(','))).error(), QString());

    // Slots run from 0, so 21 codes fill 0 to 20 and the last index is 20.
    EXPECT_EQ(state.CastCount, 20);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(scene.chara(i).picture().image, spriteImage(i + 1)) << "slot " << i;
    EXPECT_TRUE(scene.chara(21).picture().isEmpty());
}

TEST_F(SceneCompositorTest, CastSetOfTwentyTwoCodesFailsAfterTheFirstTwentyOne)
{
    QStringList codes;
    for (int i = 0; i < 22; ++i) {
        writeSprites({i + 1});
        codes << QString::number(i + 1);
    }

    // The message carries both the limit and the number of codes given.
    EXPECT_EQ(scene.LoadCastSet(codes.join(QLatin1Char(','))).error(),
              QStringLiteral("キャストは21人までです（22人指定）"));

    // Counts all 22 codes, although only 21 were loaded. Slot 21, meant for the last code, stays
    // empty.
    EXPECT_EQ(state.CastCount, 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(scene.chara(i).picture().image, spriteImage(i + 1)) << "slot " << i;
    EXPECT_TRUE(scene.chara(21).picture().isEmpty());
    EXPECT_TRUE(scene.chara(22).picture().isEmpty());
    // A code outside the set resolves to the never-loaded slot 22: the column
    // shows the bare background.
    EXPECT_EQ(FindCastSlot(state, 500), 22);
    // Placing from an empty slot is not an error; the column is restored and nothing is drawn over
    // it.
    EXPECT_EQ(scene.PlaceSprite(0, 500).error(), QString());
    EXPECT_EQ(mainImage(), filled(qRgb(0, 0, 0)));
}

TEST_F(SceneCompositorTest, OverlongCastSetLeavesSpritesSafeToPlace)
{
    writeSprites({1});
    const QString codes = QStringList(30, QStringLiteral("1")).join(QLatin1Char(','));

    EXPECT_NE(scene.LoadCastSet(codes).error(), QString());

    // The count follows the list even far past the limit: 30 codes give 29, so an unknown code
    // resolves to 30.
    EXPECT_EQ(state.CastCount, 29);
    EXPECT_EQ(FindCastSlot(state, 1), 0);
    EXPECT_EQ(FindCastSlot(state, 2), 30);
    // Such an index has to be handled like an empty slot, leaving the bare column.
    EXPECT_EQ(scene.PlaceSprite(1, 2).error(), QString());
    EXPECT_EQ(mainImage(), filled(qRgb(0, 0, 0)));
}

TEST_F(SceneCompositorTest, EmptyCastSetSendsEveryCodeToSlotZero)
{
    writeSprites({5});
    ASSERT_EQ(scene.LoadCastSet(QStringLiteral("5")).error(), QString());

    // An empty list holds no codes at all, which is allowed, whereas "5," holds a second, empty
    // code and is an error.
    EXPECT_EQ(scene.LoadCastSet(QString()).error(), QString());

    // With -1 as the last index there is nothing to search, and the slot after it is 0, so every
    // code lands there.
    EXPECT_EQ(state.CastCount, -1);
    EXPECT_EQ(FindCastSlot(state, 5), 0);
    EXPECT_EQ(FindCastSlot(state, 321), 0);
    // The slot keeps the picture of the earlier set.
    EXPECT_EQ(scene.chara(0).picture().image, spriteImage(5));
}

TEST_F(SceneCompositorTest, CastSetErrorsNameTheCode)
{
    writeSprites({5});
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("5,ab"), QStringLiteral("キャストの番号が数字ではありません: ab")},
        {QStringLiteral("5,"), QStringLiteral("キャストの番号が数字ではありません: （空）")},
        {QStringLiteral("5,-32768"), QStringLiteral("番号 -32768 は使えません")},
        {QStringLiteral("5,40000"), QStringLiteral("キャストの番号が範囲外です: 40000")},
    };
    for (const auto& [list, error] : cases) {
        // -32768 fits in 16 bits but its positive counterpart does not (the largest is 32767), so
        // it gets its own message; 40000 does not fit at all.
        EXPECT_EQ(scene.LoadCastSet(list).error(), error) << list.toStdString();
        // The codes before the faulty one are loaded.
        EXPECT_EQ(state.CastCodes[0], 5);
        EXPECT_EQ(scene.chara(0).picture().image, spriteImage(5));
    }
}

TEST_F(SceneCompositorTest, MissingSpritePictureNamesTheFile)
{
    writeSprites({5});
    // Gives slot 1 a known picture beforehand, to show that the failed load of code 3 does not
    // empty or replace it.
    scene.chara(1).assignPicture(Picture::bitmap(spriteImage(77)));

    const QString error = scene.LoadCastSet(QStringLiteral("5,3")).error();

    EXPECT_TRUE(error.contains(QStringLiteral("img/ak03"))) << error.toStdString();
    // The message gives the path from img on and leaves out the folder the scene was built with.
    EXPECT_FALSE(error.contains(folder.path())) << error.toStdString();
    EXPECT_EQ(scene.chara(0).picture().image, spriteImage(5));
    // The slot whose picture failed keeps what it held.
    EXPECT_EQ(scene.chara(1).picture().image, spriteImage(77));
}

TEST_F(SceneCompositorTest, MissingOrUnreadablePictureNamesTheFileAndChangesNothing)
{
    writePicture(QStringLiteral("back01"), backgroundImage(1));
    writePicture(QStringLiteral("pibent01"), eventImage(1));
    ASSERT_EQ(scene.ShowBackground(1).error(), QString());
    ASSERT_EQ(scene.ShowEventPicture(1).error(), QString());
    QFile garbage(folder.filePath(QStringLiteral("img/back06")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    garbage.close();
    // Taken before the failing calls, all five of which run while the table below is being built;
    // the scene is checked once after them.
    const int refreshes = scene.main().refreshCount();

    const std::pair<QString, QString> cases[] = {
        {scene.ShowBackground(5).error(), QStringLiteral("img/back05")},
        {scene.ShowBackground(6).error(), QStringLiteral("img/back06")},
        {scene.ShowBackground(-3).error(), QStringLiteral("img/back-03")},
        {scene.ShowEventPicture(8).error(), QStringLiteral("img/pibent08")},
        {scene.ShowEventPicture(-9).error(), QStringLiteral("img/pibent09")},
    };
    for (const auto& [error, file] : cases) {
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_FALSE(error.contains(folder.path())) << error.toStdString();
    }
    // A missing file and a file that cannot be read as a picture give different messages, so the
    // two can be told apart.
    EXPECT_TRUE(cases[0].first.contains(QStringLiteral("見つかりません")));
    EXPECT_NE(cases[0].first, cases[1].first);
    EXPECT_EQ(mainImage(), eventImage(1));
    EXPECT_EQ(scene.back().image(), backgroundImage(1));
    // The view has to keep its picture as well, so a load must succeed before any surface is
    // touched.
    EXPECT_EQ(scene.view().picture().image, eventImage(1));
    EXPECT_EQ(scene.main().refreshCount(), refreshes);
}

TEST_F(SceneCompositorTest, NumbersThatCannotBeNegatedAreErrors)
{
    const int refreshes = scene.main().refreshCount();

    // Negative numbers are turned positive to find the picture, and -32768 has no positive 16-bit
    // value, so it is refused before anything is drawn.
    EXPECT_EQ(scene.ShowEventPicture(-32768).error(), QStringLiteral("番号 -32768 は使えません"));
    EXPECT_EQ(scene.PlaceSprite(0, -32768).error(), QStringLiteral("番号 -32768 は使えません"));

    EXPECT_EQ(scene.main().refreshCount(), refreshes);
}

TEST(CastFileName, NamesEveryRange)
{
    // Both ends of the ranges are covered. The number in a name counts from the start of its range
    // and has at least two digits: 40 gives ib00 and 99 gives ib59. From 500 on there is no upper
    // range, so 612 gives wi112 and 32767 gives wi32267.
    const std::pair<qint16, const char*> cases[] = {
        {0, "ak00"},    {5, "ak05"},        {39, "ak39"},   {40, "ib00"},   {99, "ib59"},
        {100, "nor00"}, {199, "nor99"},     {200, "te00"},  {299, "te99"},  {300, "yu00"},
        {399, "yu99"},  {400, "vas00"},     {450, "vas50"}, {499, "vas99"}, {500, "wi00"},
        {612, "wi112"}, {32767, "wi32267"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(CastFileName(code), QLatin1String(name)) << code;
}
