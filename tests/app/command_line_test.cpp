#include "app/command_line.h"
#include "platform/files/native_path.h"
#include "support/case_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace lumieno;

namespace {

// One row of the parser table: the words given and the command expected from them. The words leave
// out the program's own name, so an empty list is a start with no arguments.
struct PlayerCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    QStringList words;
    CommandAction action;
    // The bare message, without the "lumieno: " prefix and the pointer to --help that the real
    // program prints around it. Rows that expect no error give {}, which compares equal to an
    // empty string.
    QString error;
    // It comes last and has a default, so rows that expect no folder leave it out. "~/game" is
    // expected back unchanged: the parser does not expand the tilde.
    QString gameFolder = {}; // as given
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlayerCase. Without it a failing row would be printed as the raw bytes of the struct.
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

// The fields are compared with EXPECT, so one run shows every field of a row that is wrong.
TEST_P(PlayerCommandLine, AsksForWhatTheWordsSay)
{
    const PlayerCommand command = parsePlayerCommandLine(GetParam().words);
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.error, GetParam().error);
    // Checked for refused command lines too: after {"a", "b"} the folder is expected to be empty,
    // although "a" alone would have been a good one.
    EXPECT_EQ(command.gameFolder, GetParam().gameFolder);
    // The same for every row, errors included, since no row holds a word that would change it;
    // hence it is no column of the table.
    EXPECT_TRUE(command.exclusive);
}

// Two rules of order meet here. Among requests the first wins, so --version before --help shows
// the version; but an error anywhere beats a request, so --help before --bogus is still refused.
// After "--" a word is a folder even if it looks like an option, which is why {"--", "--help"}
// runs with the folder "--help".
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
        PlayerCase{"GameFolder", {"game"}, CommandAction::Run, {}, "game"},
        PlayerCase{"GameFolderAfterDoubleDash", {"--", "--help"}, CommandAction::Run, {}, "--help"},
        PlayerCase{"HelpWithAGameFolder", {"~/game", "-h"}, CommandAction::ShowHelp, {}, "~/game"},
        PlayerCase{"TwoGameFolders",
                   {"a", "b"},
                   CommandAction::UsageError,
                   "more than one game folder ('a' and 'b')"},
        PlayerCase{"EmptyGameFolder", {""}, CommandAction::UsageError, "the game folder is empty"},
        PlayerCase{"ErrorAfterHelpStillRefused",
                   {"--help", "--bogus"},
                   CommandAction::UsageError,
                   "unknown option '--bogus'"}),
    caseName);

// The real program answers these before it opens any window: no display is
// needed, and nothing but the answer is printed.
namespace {

// A word of 100,000 characters, and what the programs say of it.
const QString kLongWord(100'000, QLatin1Char('w'));
// Built from kLongWord, which must stay defined above it: objects at namespace scope in one source
// file are initialized in the order they are written.
const QString kLongOption = QStringLiteral("--") + kLongWord;
// A quoted word keeps its first 80 characters, and the ellipsis comes on top of them.
const QByteArray kCut = QByteArray(80, 'w') + "…";
// The two dashes count towards the 80 characters kept, which leaves room for 78 of the letters.
const QByteArray kLongOptionError = "lumieno: unknown option '--" + QByteArray(78, 'w') +
                                    "…'\nTry 'lumieno --help' for more information.\n";
// There is no pointer to --help here, since the word is well formed and only the folder is
// missing. A single name of 100,000 characters is far beyond what common file systems allow, so no
// machine can have such a folder by chance.
const QByteArray kLongFolderError = "lumieno-check: no such game folder: '" + kCut + "'\n";
const QByteArray kLongAtError =
    "lumieno: --at takes FILE:LINE, a scenario file and a line (dat/p03:120), not '" + kCut +
    "'\nTry 'lumieno --help' for more information.\n";

// One run of a real program and what it must answer. The char pointers are not owned: they point
// at string literals or into the constant byte arrays above, which live until the program ends.
struct ProgramCase
{
    const char* name;
    // The path of the executable, from a macro that must expand to a string literal.
    const char* program;
    QStringList arguments;
    int status;
    // Only a beginning, so the help text can grow without a change here. An empty string is
    // stricter: it demands that nothing at all is printed.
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
    // Stays false when the program could not be started, crashed or ran out of time. The status
    // means nothing then, so callers assert this first.
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

// Bytes for execve: the strings' own, and a null pointer after the last.
struct RawStrings
{
    explicit RawStrings(const QStringList& strings)
    {
        for (const QString& string : strings)
            bytes.push_back(nativePath(string));
        for (QByteArray& string : bytes)
            pointers.push_back(string.data());
        pointers.push_back(nullptr);
    }
    std::vector<QByteArray> bytes;
    std::vector<char*> pointers;
};

Answer runWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // An argument that holds bytes that are not UTF-8 (a game folder named in
    // code page 932) reaches the program as those bytes, where Qt would give
    // it U+FFFD for each: the child starts the program itself.
    const RawStrings argv(QStringList{program} + arguments);
    const RawStrings envp(environment.toStringList());
    if (std::any_of(arguments.begin(), arguments.end(),
                    [](const QString& word) { return holdsForeignBytes(word); }))
        process.setChildProcessModifier(
            [&] { ::execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data()); });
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
    // Ends the test here, because the status and the output of a run that did not finish would
    // only add misleading failures.
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.status, GetParam().status);
    const QString outStart = QString::fromUtf8(GetParam().outStart);
    EXPECT_EQ(answer.out.left(outStart.size()), outStart);
    // The comparison above passes for any output when outStart is empty, so this asks that output
    // is there exactly when the row expects some. What is there must end with a line end, so that
    // the shell's prompt starts on a line of its own.
    EXPECT_TRUE(answer.out.isEmpty() == outStart.isEmpty() &&
                (answer.out.isEmpty() || answer.out.endsWith('\n')))
        << answer.out.toStdString();
    // The whole stream is compared, so one extra line, such as a complaint of Qt's about a missing
    // display, fails the row.
    EXPECT_EQ(answer.err, QString::fromUtf8(GetParam().err));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramCommandLine,
    testing::Values(
        ProgramCase{"PlayerHelp",
                    LUMIENO_EXE,
                    {"--help"},
                    0,
                    "usage: lumieno [OPTION] [GAME_FOLDER]\n",
                    ""},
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
                    "lumieno: 'img/back01' is not a scenario file of a game: dat/p00 to "
                    "dat/p05, p00 to p05, or a path that ends in one (~/mygame/dat/p03)\n"
                    "Try 'lumieno --help' for more information.\n"},
        // A folder that holds no game is refused, by both alike, before any
        // window opens: not a usage error, so no pointer to --help.
        ProgramCase{"PlayerNoSuchFolder",
                    LUMIENO_EXE,
                    {"/nonexistent"},
                    2,
                    "",
                    "lumieno: no such game folder: '/nonexistent'\n"},
        ProgramCase{"CheckerNoSuchFolder",
                    LUMIENO_CHECK_EXE,
                    {"/nonexistent"},
                    2,
                    "",
                    "lumieno-check: no such game folder: '/nonexistent'\n"},
        ProgramCase{"PlayerFileAsFolder",
                    LUMIENO_EXE,
                    {"/dev/null"},
                    2,
                    "",
                    "lumieno: no such game folder: '/dev/null' is not a folder\n"},
        ProgramCase{"CheckerFileAsFolder",
                    LUMIENO_CHECK_EXE,
                    {"/dev/null"},
                    2,
                    "",
                    "lumieno-check: no such game folder: '/dev/null' is not a folder\n"},
        ProgramCase{"PlayerFolderWithoutGame",
                    LUMIENO_EXE,
                    {"/"},
                    2,
                    "",
                    "lumieno: '/' holds no game: there is no dat/p00 in it\n"},
        ProgramCase{"CheckerFolderWithoutGame",
                    LUMIENO_CHECK_EXE,
                    {"/"},
                    2,
                    "",
                    "lumieno-check: '/' holds no game: there is no dat/p00 in it\n"},
        ProgramCase{"CheckerPagesFolderWithoutGame",
                    LUMIENO_CHECK_EXE,
                    {"--pages", "/nonexistent/out", "/"},
                    2,
                    "",
                    "lumieno-check: '/' holds no game: there is no dat/p00 in it\n"},
        ProgramCase{"PlayerAtGameWithoutGame",
                    LUMIENO_EXE,
                    {"--at", "/dat/p01:1"},
                    2,
                    "",
                    "lumieno: '/' holds no game: there is no dat/p00 in it\n"},
        // Each option that takes a value is given once, as --at always was.
        ProgramCase{"CheckerPagesTwice",
                    LUMIENO_CHECK_EXE,
                    {"--pages", "x", "--pages", "y"},
                    2,
                    "",
                    "lumieno-check: --pages is given more than once\n"
                    "Try 'lumieno-check --help' for more information.\n"},
        ProgramCase{"PlayerAtTwice",
                    LUMIENO_EXE,
                    {"--at", "p01:1", "--at=p01:1"},
                    2,
                    "",
                    "lumieno: --at is given more than once\n"
                    "Try 'lumieno --help' for more information.\n"},
        // An option is no value: --help here is not a folder's name.
        ProgramCase{"CheckerPagesThenHelp",
                    LUMIENO_CHECK_EXE,
                    {"--pages", "--help"},
                    2,
                    "",
                    "lumieno-check: option '--pages' needs a value, and '--help' is an option (a "
                    "value that begins with '-' is given as --pages=VALUE)\n"
                    "Try 'lumieno-check --help' for more information.\n"},
        ProgramCase{"PlayerAtThenFolder",
                    LUMIENO_EXE,
                    {"--at", "-game"},
                    2,
                    "",
                    "lumieno: option '--at' needs a value, and '-game' is an option (a value "
                    "that begins with '-' is given as --at=VALUE)\n"
                    "Try 'lumieno --help' for more information.\n"},
        // A word of 100,000 characters is quoted cut short, as error boxes
        // quote a line.
        ProgramCase{
            "PlayerLongOption", LUMIENO_EXE, {kLongOption}, 2, "", kLongOptionError.constData()},
        ProgramCase{"CheckerLongFolder",
                    LUMIENO_CHECK_EXE,
                    {kLongWord},
                    2,
                    "",
                    kLongFolderError.constData()},
        ProgramCase{
            "PlayerLongAt", LUMIENO_EXE, {"--at", kLongWord}, 2, "", kLongAtError.constData()},
        // Control characters in a word are shown, never sent to the terminal.
        ProgramCase{"PlayerControlsInAFolder",
                    LUMIENO_EXE,
                    {"/nonexistent/\x1b]0;owned\x07"},
                    2,
                    "",
                    "lumieno: no such game folder: '/nonexistent/␛]0;owned␇'\n"}),
    programCaseName);

// The file and the line are checked against the game beside the program, and
// refused before any window opens: no display is needed.
TEST(PlayerAtCommandLine, LinePastTheEndOfTheFileIsRefusedWithoutADisplay)
{
    // A bare p02 with no folder given, so the program has to find the game itself. 99999 fits an
    // int, unlike the number in the PlayerAtHugeLine row, so the message gives the real count of
    // lines.
    const Answer answer = runWithoutDisplay(QStringLiteral(LUMIENO_EXE),
                                            {QStringLiteral("--at"), QStringLiteral("p02:99999")});
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.status, 2);
    EXPECT_TRUE(answer.out.isEmpty());
    // The message is matched on both sides of the line count but not on the count, which changes
    // whenever that game's script is edited.
    EXPECT_TRUE(answer.err.startsWith(QStringLiteral("lumieno: dat/p02 has ")))
        << answer.err.toStdString();
    EXPECT_TRUE(answer.err.contains(QStringLiteral(" line(s): there is no line 99999\n")))
        << answer.err.toStdString();
}

// Game folders named on the command line, checked against the files before
// any window opens: small games of the test's own.
namespace {

// Two games in a temporary folder, "game" and "other", and a few folders
// that are not quite games, each a folder of the test's own.
class GameFolders
{
public:
    GameFolders()
    {
        for (const char* game : {"game", "other"}) {
            write(QStringLiteral("%1/dat/p00").arg(QLatin1String(game)), "8 1 ,a\r\n");
            // Three lines, the last without its line end.
            write(QStringLiteral("%1/dat/p01").arg(QLatin1String(game)), "8 1 ,a\r\n\r\n# end");
        }
        QFile::link(path("game"), path("link-to-game"));
        QDir(m_root.path()).mkpath(QStringLiteral("folder-prologue/dat/p00"));
        QDir(m_root.path()).mkpath(QStringLiteral("no-prologue/dat"));
        write(QStringLiteral("no-prologue/dat/p01"), "8 1 ,a\r\n");
        // A game as its author named the files on Windows.
        write(QStringLiteral("windows/DAT/P00"), "8 1 ,a\r\n");
        // A line the checker stops on that holds a NUL byte and a terminal's
        // escape sequence.
        write(QStringLiteral("game/dat/p02"), QByteArray("3 \0\x1b[2J\r\n", 9));
        // A whole game in a folder named in code page 932 ("ゲーム"), as a
        // Japanese Windows left it, and a folder so named that holds none.
        const QByteArray root = QFile::encodeName(m_root.path());
        for (const char* folder :
             {"/\x83\x51\x81\x5b\x83\x80", "/\x83\x51\x81\x5b\x83\x80/dat", "/\x8b\xf3"})
            ::mkdir((root + folder).constData(), 0755);
        for (char chapter = '0'; chapter < '6'; ++chapter) {
            const QByteArray scenario = root + "/\x83\x51\x81\x5b\x83\x80/dat/p0" + chapter;
            const int fd = ::open(scenario.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            EXPECT_EQ(::write(fd, "8 1 ,a\r\n", 8), 8);
            ::close(fd);
        }
    }

    QString path(const char* name) const
    {
        return QFileInfo(m_root.path()).canonicalFilePath() + QLatin1Char('/') +
               pathFromNative(name);
    }
    QString config() const { return m_config.path(); }

private:
    // Creates the missing parent folders, then the file. It returns void because ASSERT_TRUE
    // leaves the function with a plain return. The data is a QByteArray, so a caller can pass a
    // NUL with an explicit length: the 9 bytes of game/dat/p02 would end after "3 " if taken as a
    // C string. The file is closed on return, before any program reads it.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString file = m_root.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // Both folders are deleted with their contents when the object goes, so nothing outlives the
    // test.
    QTemporaryDir m_root;
    QTemporaryDir m_config;
};

// The folders by the names the cases give them: on the disk, "cp932" is
// "ゲーム" and "cp932-empty" "空" in code page 932.
const char* kOnDisk(const char* name)
{
    if (qstrcmp(name, "cp932") == 0)
        return "\x83\x51\x81\x5b\x83\x80";
    if (qstrcmp(name, "cp932-empty") == 0)
        return "\x8b\xf3";
    return name;
}

struct FolderCase
{
    const char* name;
    const char* program;
    // The arguments; "<x>" stands for the path of the folder x.
    QStringList arguments;
    // Also decides how the text below is compared: 2 means all of standard error, otherwise a part
    // of standard output.
    int status;
    // All of standard error, where "<x>" stands for the folder x as a
    // message quotes it and "[x]" for its path; or, with status 1, what
    // standard output holds.
    const char* said;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class FolderCommandLine : public testing::TestWithParam<FolderCase>
{
protected:
    // Puts the folders' paths for "<x>" (quoted as messages quote them,
    // where asked) and for "[x]".
    QString placed(QString text, bool quoted) const
    {
        for (const char* name : {"game", "other", "link-to-game", "folder-prologue", "no-prologue",
                                 "windows", "cp932", "cp932-empty"}) {
            const QString folder = m_folders.path(kOnDisk(name));
            text.replace(QStringLiteral("<%1>").arg(QLatin1String(name)),
                         quoted ? quotedWord(folder) : folder);
            text.replace(QStringLiteral("[%1]").arg(QLatin1String(name)),
                         quoted ? readablePath(folder) : folder);
        }
        return text;
    }

    GameFolders m_folders;
};

} // namespace

TEST_P(FolderCommandLine, IsCheckedAgainstTheFolders)
{
    const FolderCase& c = GetParam();
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments << placed(argument, false);
    // Keeps the user's own settings out of the run, and the run out of them. It must be set before
    // runWithoutDisplay, which copies the environment.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folders.config()));
    const Answer answer = runWithoutDisplay(QString::fromUtf8(c.program), arguments);
    // Comes before the assertion below, which could leave the test and let the variable reach
    // later tests.
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.status, c.status) << answer.err.toStdString();
    const QString said = placed(QString::fromUtf8(c.said), true);
    // A refusal must be the exact message with nothing on standard output. A checker run that
    // found errors writes a longer report there, so only the expected part is looked for.
    if (c.status == 2) {
        EXPECT_EQ(answer.err, said);
        EXPECT_TRUE(answer.out.isEmpty()) << answer.out.toStdString();
    } else {
        EXPECT_TRUE(answer.out.contains(said)) << answer.out.toStdString();
        // Nothing of the line reaches the terminal raw.
        EXPECT_FALSE(answer.out.contains(QChar(0)));
        // The escape character must not get through, as it would start a command to the terminal;
        // the rows expect the visible sign ␛ in its place.
        EXPECT_FALSE(answer.out.contains(QChar(0x1b)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FolderCommandLine,
    testing::Values(
        FolderCase{"PlayerAtAScenarioAnywhere",
                   LUMIENO_EXE,
                   {"--at", "<game>/dat/p01:4"},
                   2,
                   "lumieno: dat/p01 has 3 line(s): there is no line 4\n"},
        FolderCase{"PlayerAtAScenarioOfItsGameFolder",
                   LUMIENO_EXE,
                   {"<link-to-game>", "--at", "<game>/dat/p01:4"},
                   2,
                   "lumieno: dat/p01 has 3 line(s): there is no line 4\n"},
        FolderCase{"PlayerAtAScenarioOfAnotherGame",
                   LUMIENO_EXE,
                   {"<other>", "--at", "<game>/dat/p01:1"},
                   2,
                   "lumieno: --at names a scenario of the game in <game>, not of <other>\n"},
        FolderCase{"PlayerAtInTheGameFolderGiven",
                   LUMIENO_EXE,
                   {"--at", "p03:1", "<game>"},
                   2,
                   "lumieno: there is no dat/p03 in the game folder [game]\n"},
        // A line number all the same, past the end of every scenario file,
        // and the file says how many lines it has, whatever the number.
        FolderCase{"PlayerAtHugeLine",
                   LUMIENO_EXE,
                   {"<game>", "--at", "p01:99999999999999"},
                   2,
                   "lumieno: dat/p01 has 3 line(s): there is no line 99999999999999\n"},
        FolderCase{"PlayerAtLinePastAnInt",
                   LUMIENO_EXE,
                   {"<game>", "--at", "p01:2147483648"},
                   2,
                   "lumieno: dat/p01 has 3 line(s): there is no line 2147483648\n"},
        FolderCase{"PlayerAtTheLargestInt",
                   LUMIENO_EXE,
                   {"<game>", "--at", "p01:2147483647"},
                   2,
                   "lumieno: dat/p01 has 3 line(s): there is no line 2147483647\n"},
        FolderCase{"PlayerGameOfWindowsNames",
                   LUMIENO_EXE,
                   {"<windows>", "--at", "p00:9"},
                   2,
                   "lumieno: dat/p00 has 1 line(s): there is no line 9\n"},
        FolderCase{"PlayerPrologueIsAFolder",
                   LUMIENO_EXE,
                   {"<folder-prologue>"},
                   2,
                   "lumieno: <folder-prologue> holds no game: its dat/p00 is not a regular file\n"},
        FolderCase{"CheckerWithoutAPrologue",
                   LUMIENO_CHECK_EXE,
                   {"<no-prologue>"},
                   2,
                   "lumieno-check: <no-prologue> holds no game: there is no dat/p00 in it\n"},
        FolderCase{"CheckerShowsTheControlsOfALine",
                   LUMIENO_CHECK_EXE,
                   {"<game>"},
                   1,
                   "dat/p02:1: error: "},
        FolderCase{"CheckerQuotesTheLineWithItsControlsShown",
                   LUMIENO_CHECK_EXE,
                   {"<game>"},
                   1,
                   "\n    3 ␀␛[2J\n"},
        // A game folder named in code page 932 on the disk, as a Japanese
        // Windows left it, and messages that name it as it reads there.
        FolderCase{"PlayerAtInAFolderNotInUtf8",
                   LUMIENO_EXE,
                   {"[cp932]", "--at", "p00:9"},
                   2,
                   "lumieno: dat/p00 has 1 line(s): there is no line 9\n"},
        FolderCase{"PlayerAtAScenarioInAFolderNotInUtf8",
                   LUMIENO_EXE,
                   {"--at", "[cp932]/dat/p03:2"},
                   2,
                   "lumieno: dat/p03 has 1 line(s): there is no line 2\n"},
        FolderCase{"PlayerAtTheSameFolderNotInUtf8",
                   LUMIENO_EXE,
                   {"[cp932]", "--at", "[cp932]/dat/p01:2"},
                   2,
                   "lumieno: dat/p01 has 1 line(s): there is no line 2\n"},
        FolderCase{"PlayerNamesAFolderNotInUtf8AsItReads",
                   LUMIENO_EXE,
                   {"[cp932-empty]"},
                   2,
                   "lumieno: <cp932-empty> holds no game: there is no dat/p00 in it\n"},
        FolderCase{"CheckerAtInAFolderNotInUtf8",
                   LUMIENO_CHECK_EXE,
                   {"[cp932]"},
                   0,
                   "0 error(s), 0 warning(s)\n"},
        FolderCase{"CheckerNamesAFolderNotInUtf8AsItReads",
                   LUMIENO_CHECK_EXE,
                   {"[cp932-empty]"},
                   2,
                   "lumieno-check: <cp932-empty> holds no game: there is no dat/p00 in it\n"}),
    CaseName());
