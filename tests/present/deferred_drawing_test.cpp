#include "platform/host/sim_host.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "state/game_state.h"
#include "support/case_name.h"

#include <QDir>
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
    QImage image(size, QImage::Format_RGB32);
    image.fill(keyed ? kKey : qRgb(n * 40 % 256, 90, 160));
    QPainter painter(&image);
    for (int x = 10; x < size.width() - 10; x += 30)
        painter.fillRect(x, 20 + n * 5, 12, size.height() - 60,
                         QColor::fromHsv(n * 50 % 360, 200, 220));
    return image;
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

class DeferredSprites : public ::testing::TestWithParam<DeferredCase>
{
protected:
    DeferredSprites()
    {
        QDir(folder.path()).mkpath(QStringLiteral("img"));
        for (int n = 1; n <= 2; ++n) {
            write(QStringLiteral("back0%1").arg(n), picture(n, {600, 400}, false));
            write(QStringLiteral("pibent0%1").arg(n), picture(n + 2, {600, 400}, true));
        }
        for (int code = 1; code <= 3; ++code)
            write(CastFileName(static_cast<qint16>(code)), picture(code + 4, {200, 400}, true));
    }

    void write(const QString& name, const QImage& image)
    {
        QImageWriter writer(folder.filePath(QStringLiteral("img/") + name), "png");
        ASSERT_TRUE(writer.write(image));
    }

    QTemporaryDir folder;
};

} // namespace

// Sprites noted while deferred, and drawn when deferring ends or before the
// next drawing of another kind, leave the scene (and its composing surface)
// pixel for pixel as drawing each at once does; nothing reaches the screen
// meanwhile.
TEST_P(DeferredSprites, LeaveTheSceneAsDrawingThemAtOnce)
{
    Scene direct(folder.path());
    Scene deferred(folder.path());
    deferred.scene.setSpritesDeferred(true);
    for (const QString& line : GetParam().lines) {
        direct.run(line);
        const int refreshes = deferred.scene.main().refreshCount();
        deferred.run(line);
        if (line.at(0) >= QLatin1Char('5') && line.at(0) <= QLatin1Char('7')) {
            EXPECT_EQ(deferred.scene.main().refreshCount(), refreshes) << line.toStdString();
        }
    }
    deferred.scene.setSpritesDeferred(false);
    EXPECT_TRUE(deferred.scene.main().image() == direct.scene.main().image());
    EXPECT_TRUE(deferred.scene.work().image() == direct.scene.work().image());
    // And on from there, drawing at once again.
    direct.run(QStringLiteral("6 1"));
    deferred.run(QStringLiteral("6 1"));
    EXPECT_TRUE(deferred.scene.main().image() == direct.scene.main().image());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeferredSprites,
    ::testing::Values(
        DeferredCase{"OverEachOther",
                     {"B 1,2,3", "3 1", "5 1", "5 2", "6 -3", "7 1", "5 -1", "7 0"}},
        DeferredCase{"ACastSetChangedUnderThem", {"B 1,2,3", "3 1", "5 1", "6 3", "B 3,2", "7 2"}},
        DeferredCase{"ThenABackground", {"B 1,2", "3 1", "5 1", "6 -2", "3 2", "7 2"}},
        DeferredCase{"ThenAnOverlay", {"B 1", "3 1", "5 1", "4 -1", "7 -1"}},
        DeferredCase{"ThenAnEventPicture", {"B 1,2", "3 2", "6 2", "4 1", "5 1", "4 0", "7 2"}},
        DeferredCase{"ThenAClearedScreen", {"B 1", "3 1", "5 1", "A", "6 1"}},
        DeferredCase{"OnABlackScene", {"B 2", "3 -1", "6 2", "5 0"}}),
    CaseName());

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
        typed.typeRestAtOnce();
        host.processPendingEvents();
        ASSERT_TRUE(done);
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
    ASSERT_EQ(passed.pageLog().size(), typed.pageLog().size());
    for (qsizetype i = 0; i < typed.pageLog().size(); ++i)
        EXPECT_EQ(passed.pageLog().at(i).lines, typed.pageLog().at(i).lines);
}
