// A game folder as its author left it on Windows: folders and files named in
// any case, sound names written with trailing spaces and dots or with folders
// inside snd/, scenarios closed by a DOS end-of-file byte. Each plays through,
// from the first chapter to the ending panel on simulated time, to the same
// pixels, page texts and sounds, at the same moments, as the same game named
// in lower case throughout; and so do its names left in code page 932 on the
// disk, as a Japanese Windows leaves them, in a folder named so too.
#include "platform/files/native_path.h"
#include "platform/files/regular_file.h"
#include "platform/text/cp932.h"
#include "present/message_page.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "support/case_name.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// How a case changes the names: those of the files and folders on the disk
// (depth 0 for dat/, img/ and snd/), and the sound names the scenarios write.
using DiskNames = std::function<QString(const QString& name, int depth)>;
using SoundNames = std::function<QString(const QString& name)>;

// The sounds of the game, each of its own length, as the lower-case game
// names them: one in snd/, one in a folder there, one in full-width letters.
const QString kDoor = QStringLiteral("door.wav");
const QString kChime = QStringLiteral("se\\chime.wav");
const QString kBell = QStringLiteral("ｂｅｌｌ.wav");

QImage keyedPicture(QSize size, QColor figure, QRect where)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 128));
    QPainter(&image).fillRect(where, figure);
    return image;
}

QImage stripes(QColor a, QColor b)
{
    QImage image(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x / 20 + y / 10) % 2 ? a : b).rgb());
    return image;
}

// Every chapter, sound names as the case writes them.
QList<QStringList> chapters(const SoundNames& sound)
{
    return {
        {QStringLiteral("B 1,2,40"), QStringLiteral("3 1"), QStringLiteral("5 1"),
         QStringLiteral("7 -2"), QStringLiteral("1 ") + sound(kDoor),
         QStringLiteral("8 1 ,はじまり"), QStringLiteral("4 1"), QStringLiteral("8 2 ,事件,二行目"),
         QStringLiteral("4 -2"), QStringLiteral("2 ") + sound(kChime),
         QStringLiteral("8 3 ,重ねて"), QStringLiteral("A"), QStringLiteral("3 2"),
         QStringLiteral("6 40"), QStringLiteral("1 ") + sound(kBell),
         QStringLiteral("8 2 ,序章の終わり")},
        {QStringLiteral("D"), QStringLiteral("3 2"), QStringLiteral("2 ") + sound(kDoor),
         QStringLiteral("8 1 ,第一章")},
        {QStringLiteral("E"), QStringLiteral("3 1"), QStringLiteral("6 -1"),
         QStringLiteral("8 2 ,第二章")},
        {QStringLiteral("4 -2"), QStringLiteral("1 ") + sound(kChime),
         QStringLiteral("8 1 ,第三章")},
        {QStringLiteral("B 2"), QStringLiteral("3 1"), QStringLiteral("5 2"),
         QStringLiteral("8 3 ,第四章")},
        {QStringLiteral("4 1"), QStringLiteral("2 ") + sound(kBell), QStringLiteral("8 1 ,終章")},
    };
}

// The game in lower case, then renamed as the case has it.
void writeGame(GameFixture& game, const SoundNames& sound, bool endOfFileBytes)
{
    game.writePicture(QStringLiteral("back01"), stripes(QColor(200, 30, 30), QColor(90, 10, 10)));
    game.writePicture(QStringLiteral("back02"), stripes(QColor(30, 30, 200), QColor(10, 10, 90)));
    game.writePicture(QStringLiteral("pibent01"), stripes(QColor(30, 200, 30), Qt::white));
    game.writePicture(QStringLiteral("pibent02"),
                      keyedPicture({600, 400}, QColor(240, 220, 0), {250, 100, 100, 200}));
    game.writePicture(QStringLiteral("ak01"),
                      keyedPicture({200, 400}, QColor(0, 120, 120), {50, 50, 100, 300}));
    game.writePicture(QStringLiteral("ak02"),
                      keyedPicture({200, 400}, QColor(120, 0, 120), {20, 150, 160, 250}));
    game.writePicture(QStringLiteral("ib00"),
                      keyedPicture({200, 400}, QColor(60, 60, 60), {80, 10, 40, 380}));
    game.writeSound(kDoor, 300);
    game.writeSound(QStringLiteral("se/chime.wav"), 500);
    game.writeSound(kBell, 200);
    const QList<QStringList> lines = chapters(sound);
    for (int chapter = 0; chapter < lines.size(); ++chapter) {
        if (!endOfFileBytes) {
            game.writeScenario(chapter, lines[chapter]);
            continue;
        }
        // The end-of-file byte after the last line end, or right after the
        // last line's text.
        QByteArray bytes;
        for (const QString& line : lines[chapter])
            bytes += encodeCp932(line) + "\r\n";
        if (chapter % 2 == 1)
            bytes.chop(2);
        game.writeFile(QStringLiteral("dat/p%1").arg(chapter, 2, 10, QLatin1Char('0')),
                       bytes + "\x1A");
    }
}

// Renames every entry below dir, deepest first; in code page 932 on the
// disk, where asked, as a Japanese Windows leaves the names.
void renameTree(const QString& dir, const DiskNames& rename, bool cp932, int depth = 0)
{
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            renameTree(entry.filePath(), rename, cp932, depth + 1);
        const QString to = rename(entry.fileName(), depth);
        const QByteArray bytes = cp932 ? encodeCp932(to) : QFile::encodeName(to);
        if (bytes != QFile::encodeName(entry.fileName())) {
            ASSERT_EQ(::rename(QFile::encodeName(entry.filePath()).constData(),
                               (QFile::encodeName(dir) + '/' + bytes).constData()),
                      0)
                << to.toStdString();
        }
    }
}

// Moves the game into a folder of that name within its own, named in code
// page 932 on the disk, and plays it from there.
void moveIntoFolder(GameFixture& game, const QString& name)
{
    const QByteArray folder = QFile::encodeName(game.folder()) + '/' + encodeCp932(name);
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    for (const char* entry : {"dat", "img", "snd"}) {
        ASSERT_EQ(::rename((QFile::encodeName(game.folder()) + '/' + entry).constData(),
                           (folder + '/' + entry).constData()),
                  0);
    }
    game.host().setProgramFolder(pathFromNative(folder));
}

struct Sound
{
    qint64 at;
    SoundMode mode;
    QByteArray clip;

    bool operator==(const Sound&) const = default;
};

struct Page
{
    qint64 at;
    QString text;
    QImage window;

    bool operator==(const Page&) const = default;
};

// What a player sees and hears, from the first chapter to the ending panel.
struct Played
{
    std::vector<Page> pages;
    std::vector<Sound> sounds;
    QStringList messages;
    bool ended = false;
};

Played play(GameFixture& game)
{
    ResetGameState(game.state());
    game.state().TransparentColor = qRgb(255, 0, 128);
    // Typed character by character, so that a character too many shows in time.
    game.state().MessageSpeed = 0;
    ScreenContext context{game.host(), game.store(), game.state()};
    GameWindow window(context);
    Played played;
    game.host().setIdleHandler([&] {
        Window* top = game.host().topModal();
        if (auto* settings = qobject_cast<SettingsDialog*>(top)) {
            click(settings->Command1());
            return true;
        }
        if (top && top != &window)
            return false;
        if (!window.pic_end().isHidden() && !played.ended) {
            played.ended = true;
            played.pages.push_back({game.host().now(), QString(), window.grab().toImage()});
            window.unload();
            return true;
        }
        if (!window.lbl_Next().isHidden()) {
            played.pages.push_back({game.host().now(), pageText(window.runner().messages().page()),
                                    window.grab().toImage()});
            pressKey(window, Qt::Key_Return);
            return true;
        }
        return false;
    });
    window.load();
    window.show();
    game.host().runUntil([&] { return window.isUnloaded(); });
    for (const SimHost::Sound& sound : game.host().sounds()) {
        const Result<QByteArray> clip =
            readRegularFile(sound.path, QStringLiteral("clip"), 1 << 20);
        played.sounds.push_back({sound.at, sound.mode, clip ? clip.value() : QByteArray()});
    }
    played.messages = game.host().messageBoxes() + game.host().failures();
    return played;
}

QString asWritten(const QString& name)
{
    return name;
}

// Letters in turn upper and lower case: "bAcK01", "ｂＥｌＬ.wAv".
QString alternating(const QString& name)
{
    QString result = name;
    bool upper = false;
    for (QChar& c : result) {
        if (!c.isLetter())
            continue;
        c = upper ? c.toUpper() : c.toLower();
        upper = !upper;
    }
    return result;
}

// Trailing spaces and dots after every element of the name.
QString trailing(const QString& name)
{
    QStringList elements = name.split(u'\\');
    for (qsizetype i = 0; i < elements.size(); ++i)
        elements[i] += i % 2 ? QStringLiteral(". ") : QStringLiteral("  ..");
    return elements.join(u'\\');
}

struct NamesCase
{
    const char* name;
    DiskNames onDisk;
    SoundNames sounds = asWritten;
    bool endOfFileBytes = false;
    bool cp932 = false;  // the names on the disk in code page 932
    QString folder = {}; // a folder the game is moved into, named so
};

void PrintTo(const NamesCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameFolderNames : public ::testing::TestWithParam<NamesCase>
{
};

const Played& lowerCaseGame()
{
    static const Played played = [] {
        GameFixture game;
        writeGame(game, asWritten, false);
        return play(game);
    }();
    return played;
}

} // namespace

// The lower-case game itself plays whole: every page, every sound, no message.
TEST(LowerCaseGame, PlaysEveryPageAndSound)
{
    const Played& played = lowerCaseGame();
    EXPECT_TRUE(played.messages.isEmpty()) << played.messages.join(u'\n').toStdString();
    EXPECT_TRUE(played.ended);
    EXPECT_EQ(played.pages.size(), 9u + 1); // and the ending panel
    ASSERT_EQ(played.sounds.size(), 6u);
    for (const Sound& sound : played.sounds)
        EXPECT_FALSE(sound.clip.isEmpty());
}

TEST_P(GameFolderNames, PlaysAsTheLowerCaseGame)
{
    const NamesCase& c = GetParam();
    GameFixture game;
    writeGame(game, c.sounds, c.endOfFileBytes);
    if (c.onDisk)
        renameTree(game.folder(), c.onDisk, c.cp932);
    if (!c.folder.isEmpty())
        moveIntoFolder(game, c.folder);
    const Played played = play(game);
    const Played& expected = lowerCaseGame();

    EXPECT_TRUE(played.messages.isEmpty()) << played.messages.join(u'\n').toStdString();
    EXPECT_TRUE(played.ended);
    ASSERT_EQ(played.pages.size(), expected.pages.size());
    for (size_t i = 0; i < played.pages.size(); ++i) {
        EXPECT_EQ(played.pages[i].at, expected.pages[i].at) << "page " << i;
        EXPECT_EQ(played.pages[i].text.toStdString(), expected.pages[i].text.toStdString())
            << "page " << i;
        EXPECT_TRUE(played.pages[i].window == expected.pages[i].window) << "page " << i;
    }
    ASSERT_EQ(played.sounds.size(), expected.sounds.size());
    for (size_t i = 0; i < played.sounds.size(); ++i)
        EXPECT_TRUE(played.sounds[i] == expected.sounds[i]) << "sound " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameFolderNames,
    ::testing::Values(NamesCase{"FoldersInUpperCase",
                                [](const QString& name, int depth) {
                                    return depth == 0 ? name.toUpper() : name;
                                }},
                      NamesCase{"EverythingInUpperCase",
                                [](const QString& name, int) { return name.toUpper(); }},
                      NamesCase{"EverythingInMixedCase",
                                [](const QString& name, int) { return alternating(name); }},
                      NamesCase{"SoundNamesInUpperCase", nullptr,
                                [](const QString& name) { return name.toUpper(); }},
                      NamesCase{"SoundNamesWithTrailingSpacesAndDots", nullptr, trailing},
                      NamesCase{"MixedCaseOnDiskUpperCaseAndTrailingSpacesWritten",
                                [](const QString& name, int) { return alternating(name); },
                                [](const QString& name) { return trailing(name.toUpper()); }},
                      NamesCase{"ScenariosClosedByDosEndOfFileBytes", nullptr, asWritten, true},
                      // "ｂｅｌｌ.wav" is not UTF-8 on the disk, nor its folder.
                      NamesCase{"NamesInCodePage932", [](const QString& name, int) { return name; },
                                asWritten, false, true, QStringLiteral("ゲーム")},
                      NamesCase{"MixedCaseInCodePage932",
                                [](const QString& name, int) { return alternating(name); },
                                [](const QString& name) { return name.toUpper(); }, false, true}),
    CaseName());
