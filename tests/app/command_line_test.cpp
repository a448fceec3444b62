#include "app/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

struct PlayerCase
{
    const char* name;
    QStringList words;
    CommandAction action;
    QString error;
};

void PrintTo(const PlayerCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName(const testing::TestParamInfo<PlayerCase>& info)
{
    return info.param.name;
}

class PlayerCommandLine : public testing::TestWithParam<PlayerCase>
{
};

} // namespace

TEST_P(PlayerCommandLine, AsksForWhatTheWordsSay)
{
    const PlayerCommand command = parsePlayerCommandLine(GetParam().words);
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerCommandLine,
    testing::Values(
        PlayerCase{"NoWordsPlays", {}, CommandAction::Run, {}},
        PlayerCase{"Help", {"--help"}, CommandAction::ShowHelp, {}},
        PlayerCase{"ShortHelp", {"-h"}, CommandAction::ShowHelp, {}},
        PlayerCase{"Version", {"--version"}, CommandAction::ShowVersion, {}},
        PlayerCase{"FirstRequestAnswered", {"--version", "--help"}, CommandAction::ShowVersion, {}},
        PlayerCase{"UnknownLongOption",
                   {"--fullscreen"},
                   CommandAction::UsageError,
                   "unknown option '--fullscreen'"},
        PlayerCase{"UnknownShortOption", {"-v"}, CommandAction::UsageError, "unknown option '-v'"},
        PlayerCase{
            "ShortOptionsDoNotCluster", {"-hh"}, CommandAction::UsageError, "unknown option '-hh'"},
        PlayerCase{"QtOptionsAreNotTaken",
                   {"-platform", "xcb"},
                   CommandAction::UsageError,
                   "unknown option '-platform'"},
        PlayerCase{"ValueOnAFlag",
                   {"--help=all"},
                   CommandAction::UsageError,
                   "option '--help' takes no value"},
        PlayerCase{"Operand", {"game"}, CommandAction::UsageError, "unexpected argument 'game'"},
        PlayerCase{"OperandAfterDoubleDash",
                   {"--", "--help"},
                   CommandAction::UsageError,
                   "unexpected argument '--help'"},
        PlayerCase{"ErrorAfterHelpStillRefused",
                   {"--help", "--bogus"},
                   CommandAction::UsageError,
                   "unknown option '--bogus'"}),
    caseName);

// The real program answers these before it opens any window: no display is
// needed, and nothing but the answer is printed.
namespace {

struct ProgramCase
{
    const char* name;
    const char* program;
    QStringList arguments;
    int status;
    const char* outStart; // what standard output begins with
    const char* err;      // all of standard error
};

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string programCaseName(const testing::TestParamInfo<ProgramCase>& info)
{
    return info.param.name;
}

class ProgramCommandLine : public testing::TestWithParam<ProgramCase>
{
};

// What a program said and how it ended, started with no display at all.
struct Answer
{
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

Answer runWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Answer answer;
    answer.finished =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
    answer.status = process.exitCode();
    answer.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    answer.err = QString::fromLocal8Bit(process.readAllStandardError());
    return answer;
}

} // namespace

TEST_P(ProgramCommandLine, AnswersWithoutADisplay)
{
    const Answer answer =
        runWithoutDisplay(QString::fromUtf8(GetParam().program), GetParam().arguments);
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.status, GetParam().status);
    const QString outStart = QString::fromUtf8(GetParam().outStart);
    EXPECT_EQ(answer.out.left(outStart.size()), outStart);
    EXPECT_TRUE(answer.out.isEmpty() == outStart.isEmpty() &&
                (answer.out.isEmpty() || answer.out.endsWith('\n')))
        << answer.out.toStdString();
    EXPECT_EQ(answer.err, QString::fromUtf8(GetParam().err));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramCommandLine,
    testing::Values(
        ProgramCase{"PlayerHelp", LUMIENO_EXE, {"--help"}, 0, "usage: lumieno [OPTION]\n", ""},
        ProgramCase{"PlayerVersion",
                    LUMIENO_EXE,
                    {"--version"},
                    0,
                    "lumieno " LUMIENO_PROJECT_VERSION "\n",
                    ""},
        ProgramCase{"PlayerUnknownOption",
                    LUMIENO_EXE,
                    {"--bogus"},
                    2,
                    "",
                    "lumieno: unknown option '--bogus'\n"
                    "Try 'lumieno --help' for more information.\n"},
        ProgramCase{"CheckerHelp",
                    LUMIENO_CHECK_EXE,
                    {"-h"},
                    0,
                    "usage: lumieno-check [OPTION] [GAME_FOLDER]\n",
                    ""},
        ProgramCase{"CheckerVersion",
                    LUMIENO_CHECK_EXE,
                    {"--version"},
                    0,
                    "lumieno-check " LUMIENO_PROJECT_VERSION "\n",
                    ""},
        ProgramCase{"CheckerUnknownOption",
                    LUMIENO_CHECK_EXE,
                    {"--strict"},
                    2,
                    "",
                    "lumieno-check: unknown option '--strict'\n"
                    "Try 'lumieno-check --help' for more information.\n"},
        ProgramCase{"CheckerTwoFolders",
                    LUMIENO_CHECK_EXE,
                    {"a", "b"},
                    2,
                    "",
                    "lumieno-check: more than one game folder ('a' and 'b')\n"
                    "Try 'lumieno-check --help' for more information.\n"},
        ProgramCase{"CheckerPagesWithoutFolder",
                    LUMIENO_CHECK_EXE,
                    {"--pages"},
                    2,
                    "",
                    "lumieno-check: option '--pages' needs a value\n"
                    "Try 'lumieno-check --help' for more information.\n"},
        ProgramCase{"PlayerAtWithoutLine",
                    LUMIENO_EXE,
                    {"--at", "dat/p01"},
                    2,
                    "",
                    "lumieno: --at takes FILE:LINE, a scenario file and a line (dat/p03:120), "
                    "not 'dat/p01'\n"
                    "Try 'lumieno --help' for more information.\n"},
        ProgramCase{"PlayerAtNoScenario",
                    LUMIENO_EXE,
                    {"--at", "img/back01:1"},
                    2,
                    "",
                    "lumieno: 'img/back01' is not a scenario file of the game: dat/p00 to "
                    "dat/p05, or p00 to p05\n"
                    "Try 'lumieno --help' for more information.\n"}),
    programCaseName);

// The file and the line are checked against the game beside the program, and
// refused before any window opens: no display is needed.
TEST(PlayerAtCommandLine, LinePastTheEndOfTheFileIsRefusedWithoutADisplay)
{
    const Answer answer = runWithoutDisplay(QStringLiteral(LUMIENO_EXE),
                                            {QStringLiteral("--at"), QStringLiteral("p02:99999")});
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.status, 2);
    EXPECT_TRUE(answer.out.isEmpty());
    EXPECT_TRUE(answer.err.startsWith(QStringLiteral("lumieno: dat/p02 has ")))
        << answer.err.toStdString();
    EXPECT_TRUE(answer.err.contains(QStringLiteral(" line(s): there is no line 99999\n")))
        << answer.err.toStdString();
}
