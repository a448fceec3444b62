/*
 * Checks how the [controller] section of an ini file becomes a ControllerSettings, and how its
 * problems become a message for the reader. The fixture writes a test's lines to a real file in a
 * temporary folder and reads them back through IniSettingsStore, so the parsing of the file is
 * tested along with the meaning of the lines. Lines that cannot be used end up in problems, and
 * controllerProblemsMessage turns these into text of bounded length.
 */
#include "platform/store/ini_settings_store.h"
#include "state/controller_settings.h"
#include "support/case_name.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

using Context = ControllerContext;

// The settings read from a store whose [controller] section holds the lines.
class ControllerSettingsTest : public testing::Test
{
protected:
    // Opening the file WriteOnly truncates it, so a test may call this more than once and each
    // call starts from a fresh file.
    ControllerSettings read(const QByteArray& lines)
    {
        // QFile::open makes no folders, so the one that holds the file has to exist first.
        QDir().mkpath(m_dir.path() + "/lumieno");
        QFile ini(m_dir.path() + "/lumieno/lumieno.ini");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[setting]\nChara_nm=ミナト\n\n[controller]\n" + lines);
        // QFile buffers what is written; without the close the store could find the file still
        // empty.
        ini.close();
        IniSettingsStore store(m_dir.path());
        return readControllerSettings(store);
    }

    QTemporaryDir m_dir;
};

// It has no comma at its end, and the pad mapping test relies on that to see one added.
const QByteArray kPadLine = "03000000c82d00000060000000010000,My Pad,a:b1,b:b0";

} // namespace

TEST_F(ControllerSettingsTest, WithoutASectionTheDefaultsHold)
{
    const ControllerSettings settings = read("");
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.mapping, ControllerMapping());
    EXPECT_TRUE(settings.padMappings.empty());
    EXPECT_TRUE(settings.problems.empty());
}

TEST_F(ControllerSettingsTest, TheReadersLinesRebindButtonsInEachContext)
{
    // A bare key binds for reading, the "window." prefix binds for a window, and an empty value
    // leaves the button with no action. The plus sign of "+lefty" is part of the button's name.
    const ControllerSettings settings = read("a=finish-page\n"
                                             "window.y=press-focused\n"
                                             "x=\n"
                                             "lefttrigger=back-page\n"
                                             "+lefty=copy\n");
    // This starts from the default mapping, so the comparison also shows that buttons without a
    // line keep their defaults.
    ControllerMapping expected;
    expected.bind(Context::Reading, "a", "finish-page");
    expected.bind(Context::Window, "y", "press-focused");
    expected.bind(Context::Reading, "x", "");
    expected.bind(Context::Reading, "lefttrigger", "back-page");
    expected.bind(Context::Reading, "+lefty", "copy");
    EXPECT_EQ(settings.mapping, expected);
    // No line binds the window's a, so this is its default: rebinding a for reading leaves the
    // other context alone.
    EXPECT_EQ(settings.mapping.action(Context::Window, "a"), "press-focused");
    EXPECT_EQ(settings.mapping.action(Context::Reading, "x"), "");
    EXPECT_TRUE(settings.problems.empty());
}

TEST_F(ControllerSettingsTest, PadMappingsAreKeptWithTheirKeysAsSdlIsToTakeThem)
{
    // The first line lacks the closing comma and gains it; the second brings its own, after a
    // platform field that must not count as a problem.
    const ControllerSettings settings =
        read("mapping1=" + kPadLine + "\nmapping_other=" + kPadLine + ",platform:Linux,\n");
    ASSERT_EQ(settings.padMappings.size(), 2u);
    EXPECT_EQ(settings.padMappings[0],
              (ControllerSettings::PadMapping{"mapping1", QString(kPadLine) + ","}));
    EXPECT_EQ(settings.padMappings[1].key, "mapping_other");
    EXPECT_TRUE(settings.problems.empty());
}

TEST_F(ControllerSettingsTest, EnabledOffTurnsTheControllersOff)
{
    EXPECT_FALSE(read("enabled=0\n").enabled);
    EXPECT_TRUE(read("enabled=1\n").enabled);
}

namespace {

struct Damaged
{
    const char* name;
    QByteArray line;
    // The key as the file has it, prefix included: "window.z" here, though the message quotes just
    // "z".
    const char* key;
    const char* what; // a piece of what the reader is told
};

class DamagedControllerLine : public ControllerSettingsTest,
                              public testing::WithParamInterface<Damaged>
{
};

} // namespace

TEST_P(DamagedControllerLine, IsLeftOutAndSaid)
{
    // The sound line comes after the damaged one, so it is used only if reading goes on past the
    // problem.
    const ControllerSettings settings = read(GetParam().line + "\nb=menu\n");
    ASSERT_EQ(settings.problems.size(), 1u);
    EXPECT_EQ(settings.problems[0].key, GetParam().key);
    EXPECT_TRUE(settings.problems[0].what.contains(QString::fromUtf8(GetParam().what)))
        << settings.problems[0].what.toStdString();
    // What else the section holds is used.
    EXPECT_EQ(settings.mapping.action(Context::Reading, "b"), "menu");
    // A damaged pad mapping is dropped whole, and "enabled=yes" falls back to the default, which
    // is on.
    EXPECT_TRUE(settings.padMappings.empty());
    EXPECT_TRUE(settings.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedControllerLine,
    testing::Values(Damaged{"UnknownAction", "a=next-pag", "a", "「next-pag」"},
                    Damaged{"UnknownButton", "jump=next-page", "jump", "「jump」"},
                    Damaged{"UnknownButtonOfAWindow", "window.z=close", "window.z", "「z」"},
                    Damaged{"EnabledNeitherZeroNorOne", "enabled=yes", "enabled", "0"},
                    Damaged{"PadMappingWithoutAGuid", "mapping1=My Pad,a:b1", "mapping1", "GUID"},
                    Damaged{"PadMappingOfAnUnknownPart", "mapping2=" + kPadLine + ",jump:b3",
                            "mapping2", "「jump」"}),
    CaseName());

TEST(ControllerProblemsMessage, NamesTheFileAndEachLineWithWhatIsWrong)
{
    const QString message =
        controllerProblemsMessage({{"a", "next-pag", "「next-pag」は知らない動作です"}},
                                  "/home/reader/.config/lumieno/lumieno.ini");
    EXPECT_EQ(message, "コントローラーの設定に使えない行があるので、その行は使わずに続けます。\n"
                       "/home/reader/.config/lumieno/lumieno.ini\n"
                       "[controller] a=next-pag\n"
                       "　「next-pag」は知らない動作です");
    EXPECT_EQ(controllerProblemsMessage({}, "/x.ini"), "");
}

// Quotes that run on past the end of their line, as an edited file may
// hold: what the reader is told of the value stays on a line of its own.
TEST_F(ControllerSettingsTest, AValueThatRunsOverLinesIsToldOnOneLine)
{
    const ControllerSettings settings = read("a=next-pagew\nx=\"\"\"\"\"\"\"=\nenabled=0\n" +
                                             QByteArray("a=\"") + QByteArray(400, 'y') + "\nz\"\n");
    ASSERT_FALSE(settings.problems.empty());
    const QStringList lines = controllerProblemsMessage(settings.problems, "/x.ini").split(u'\n');
    const qsizetype shown = std::min<qsizetype>(kShownProblems, settings.problems.size());
    // Two lines of heading and path, two for each problem shown, and one more for the count of the
    // rest when some are not shown.
    EXPECT_EQ(lines.size(), 2 + 2 * shown + (settings.problems.size() > size_t(shown) ? 1 : 0));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 300) << line.toStdString();
}

TEST(ControllerProblemsMessage, FitsOnTheScreenHoweverManyAndLongTheLines)
{
    std::vector<ControllerSettings::Problem> problems;
    for (int i = 0; i < 7; ++i)
        problems.push_back({QStringLiteral("mapping%1").arg(i), QString(500, u'x') + "\x1b", "?"});
    const QString message = controllerProblemsMessage(problems, "/x.ini");
    const QStringList lines = message.split(u'\n');
    EXPECT_EQ(lines.size(), 2 + 2 * kShownProblems + 1);
    // Seven problems less the three counted here leaves four shown, so the message has 2 + 2 * 4 +
    // 1 = 11 lines.
    EXPECT_EQ(lines.back(), "ほかに 3 行あります。");
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 100) << line.toStdString();
        EXPECT_FALSE(line.contains(u'\x1b'));
    }
}
