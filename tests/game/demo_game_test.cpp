// Checks the demo game shipped in game/: every scenario line is well formed and
// fits the message box, and every picture and sound it names is there and of
// the right kind and size.

#include "platform/display/picture_loader.h"
#include "platform/sound/sound_loader.h"
#include "platform/text/cp932.h"
#include "present/scene_compositor.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace lumieno {
namespace {

const QString kGameDir = QStringLiteral(LUMIENO_SOURCE_DIR "/game");
// A line that begins with none of these characters is passed over by the tests below.
const QString kCommands = QStringLiteral("0123456789ABCDE");

struct Chapter
{
    QStringList lines;
    int invalidBytes = 0;
    bool crLfOnly = true;
};

// A file that cannot be opened gives a chapter without lines, which the line-end test reports;
// crLfOnly keeps its default of true then.
Chapter readChapter(int number)
{
    QFile file(kGameDir + QStringLiteral("/dat/p%1").arg(number, 2, 10, QLatin1Char('0')));
    Chapter chapter;
    if (!file.open(QIODevice::ReadOnly))
        return chapter;
    const QByteArray bytes = file.readAll();
    // Equal counts mean that no line feed or carriage return stands outside a pair: "a\nb\r\n" has
    // two line feeds but one pair, so it fails.
    chapter.crLfOnly = bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n") &&
                       bytes.count('\r') == bytes.count("\r\n");
    chapter.lines = decodeCp932(bytes, &chapter.invalidBytes).split(QStringLiteral("\r\n"));
    // The closing line end leaves an empty element after it, which is no line. Even an empty file
    // splits into one element, so there is one to remove.
    chapter.lines.removeLast();
    return chapter;
}

// Text that is not a number is recorded as a failure and read as 0, so the caller carries on.
// ASSERT_TRUE cannot stand here, as it needs a function returning void.
int number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// A failed load leaves only this helper, so the calling test goes on to its next check.
void expectPicture(const QString& name, int width, int height)
{
    const Result<Picture> picture = loadPictureFile(kGameDir + QStringLiteral("/img/") + name);
    ASSERT_TRUE(picture.ok()) << picture.error().toStdString();
    EXPECT_EQ(picture->width(), width) << name.toStdString();
    EXPECT_EQ(picture->height(), height) << name.toStdString();
}

class DemoChapterTest : public ::testing::TestWithParam<int>
{
};

TEST_P(DemoChapterTest, IsCodePage932WithCrLfLineEnds)
{
    const Chapter chapter = readChapter(GetParam());
    ASSERT_FALSE(chapter.lines.isEmpty());
    EXPECT_EQ(chapter.invalidBytes, 0);
    EXPECT_TRUE(chapter.crLfOnly);
}

TEST_P(DemoChapterTest, EveryLineIsWellFormedAndItsFilesExist)
{
    // Put in place of each ＠ before a text is measured. It has six characters, so each ＠ adds five
    // to the length.
    const QString name = QStringLiteral("レヴィアタン");
    QSet<int> cast;
    bool castLoaded = false;
    int pages = 0;
    for (const QString& line : readChapter(GetParam()).lines) {
        SCOPED_TRACE(line.toStdString());
        // An empty line yields a null character, which is not among the commands, so it is
        // skipped.
        const QChar command = line.isEmpty() ? QChar() : line.at(0);
        if (!kCommands.contains(command))
            continue;
        // Drops the command and the character after it: "3 1" leaves "1".
        const QString arg = line.mid(2);
        switch (command.toLatin1()) {
        case '0': {
            const int seconds = number(arg);
            EXPECT_GE(seconds, 1);
            EXPECT_LE(seconds, 32);
            break;
        }
        case '1':
        case '2': {
            const Result<SoundClip> clip = loadSound(kGameDir + QStringLiteral("/snd/") + arg);
            ASSERT_TRUE(clip.ok()) << clip.error().toStdString();
            EXPECT_LE(clip->durationMs, 3000);
            break;
        }
        case '3': {
            const int n = number(arg);
            // 0 and -1 name no picture. Other negative numbers keep their sign, so -2 would look
            // for "back-2".
            if (n != 0 && n != -1)
                expectPicture(QStringLiteral("back%1").arg(n, 2, 10, QLatin1Char('0')), 600, 400);
            break;
        }
        case '4': {
            // The sign plays no part in the file name: 2 and -2 both check pibent02.
            const int n = std::abs(number(arg));
            if (n != 0)
                expectPicture(QStringLiteral("pibent%1").arg(n, 2, 10, QLatin1Char('0')), 600, 400);
            break;
        }
        case '5':
        case '6':
        case '7': {
            // The sign is dropped here and in the cast set alike, so -2 matches a 2 listed by the
            // latest B line. 0 needs no cast.
            const int code = std::abs(number(arg));
            if (code != 0) {
                EXPECT_TRUE(castLoaded);
                EXPECT_TRUE(cast.contains(code)) << code;
            }
            break;
        }
        case '8':
        case '9': {
            ++pages;
            // Skips the leading digit and the character after it. "8 1 ,a,b" leaves ",a,b", which
            // splits into an empty part, "a" and "b"; the first part is then removed and the texts
            // remain.
            QStringList parts = arg.mid(2).split(QLatin1Char(','));
            // Two parts need a comma beyond the second character, so arg.at(0) below is within
            // range.
            ASSERT_GE(parts.size(), 2);
            EXPECT_TRUE(QStringLiteral("0123").contains(arg.at(0)));
            parts.removeFirst();
            EXPECT_LE(parts.size(), 4);
            // Each text is a copy because replace changes it in place. One of 30 characters with a
            // single ＠ grows to 35 and just fits.
            for (QString text : parts)
                EXPECT_LE(text.replace(QStringLiteral("＠"), name).size(), 35);
            break;
        }
        case 'B': {
            const QStringList codes = arg.split(QLatin1Char(','));
            EXPECT_LE(codes.size(), 21);
            // Each B line replaces the cast, so codes from an earlier one no longer count for 5, 6
            // and 7.
            cast.clear();
            for (const QString& code : codes) {
                cast.insert(std::abs(number(code)));
                expectPicture(CastFileName(static_cast<qint16>(number(code))), 200, 400);
            }
            castLoaded = true;
            break;
        }
        default:
            break;
        }
    }
    EXPECT_GT(pages, 0);
}

// The upper end of Range is excluded, so this runs chapters 0 to 5.
INSTANTIATE_TEST_SUITE_P(Chapters, DemoChapterTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& chapter) {
                             return "p0" + std::to_string(chapter.param);
                         });

TEST(DemoGameTest, TheChaptersTogetherUseEveryCommandAndAskTheNameInThePrologue)
{
    // Gathered over all six chapters, since a single chapter need not use every command.
    QSet<QChar> used;
    for (int chapter = 0; chapter < 6; ++chapter) {
        for (const QString& line : readChapter(chapter).lines) {
            if (!line.isEmpty() && kCommands.contains(line.at(0)))
                used.insert(line.at(0));
            if (line.startsWith(QLatin1Char('C'))) {
                EXPECT_EQ(chapter, 0);
            }
        }
    }
    for (const QChar command : kCommands)
        EXPECT_TRUE(used.contains(command)) << command.toLatin1();
}

} // namespace
} // namespace lumieno
