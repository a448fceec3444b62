/*
 * Checks in two stages how a place in a scenario file is named on the player's command line. The
 * first table feeds words to parsePlayerCommandLine and compares the fields of the command that
 * comes back. The second skips the parser: it hands ready-made AtTarget values to checkAtTarget,
 * along with a game folder written to disk for that case. Whether a line exists is thus a question
 * for the second stage alone, and the two stages share no state.
 */
#include "app/at_target.h"
#include "app/command_line.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <limits>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

// A row is either accepted, with a target in at and an empty error, or refused, with nullopt and
// the message. The test works out the expected action and exclusive from at alone, so a row needs
// no fields for them.
struct ArgumentCase
{
    const char* name;
    QStringList words;
    // The third member of AtTarget carries the digits as typed when the number does not fit an
    // int; rows with smaller numbers leave it out.
    std::optional<AtTarget> at; // when the words make sense
    // The whole message, compared for equality: a change of wording in the parser has to be made
    // in these rows too.
    const char* error;
    // Rows that leave this out still check it: the parsed folder must then be empty. That holds
    // for refused words as well, so AndTwoFolders expects neither 'a' nor 'b' here.
    const char* gameFolder = "";   // the game to play, as given
    // Filled only when the words give both a game folder and a path with a folder above dat/. When
    // --at stands alone, its folder is expected in gameFolder and this stays empty.
    const char* atGameFolder = ""; // the game --at names, beside GAME_FOLDER
};

class AtArgument : public ::testing::TestWithParam<ArgumentCase>
{
};

} // namespace

TEST_P(AtArgument, IsReadOrRefusedWithAClearMessage)
{
    const ArgumentCase& c = GetParam();
    const PlayerCommand command = parsePlayerCommandLine(c.words);
    EXPECT_EQ(command.at, c.at);
    EXPECT_EQ(command.error, QString::fromUtf8(c.error));
    // LineZero, for example, has no target, so it must give UsageError and leave exclusive true;
    // FileName has one, so it must give Run and exclusive false.
    EXPECT_EQ(command.action, c.at ? CommandAction::Run : CommandAction::UsageError);
    EXPECT_EQ(command.gameFolder, QString::fromUtf8(c.gameFolder));
    EXPECT_EQ(command.atGameFolder, QString::fromUtf8(c.atGameFolder));
    // The author's window is not the one player per user.
    EXPECT_EQ(command.exclusive, !c.at);
}

// UnevenPath shows the steps of a path: "/g//x/../dat/./p04" tidies to "/g/dat/p04", whose game is
// "/g" and whose chapter is 4. Only the last dat is taken off, so "/g/dat/dat/p01" belongs to
// "/g/dat". In LinePastAnInt, 2147483648 is one more than the largest int, so the line is held at
// that largest value beside its digits.
INSTANTIATE_TEST_SUITE_P(
    Table, AtArgument,
    ::testing::Values(
        ArgumentCase{"PathUnderTheGameFolder", {"--at", "dat/p03:120"}, AtTarget{3, 120}, ""},
        ArgumentCase{"FileName", {"--at", "p00:1"}, AtTarget{0, 1}, ""},
        ArgumentCase{"WithEquals", {"--at=p05:7"}, AtTarget{5, 7}, ""},
        ArgumentCase{"DotPath", {"--at", "./dat/p02:3"}, AtTarget{2, 3}, ""},
        ArgumentCase{"LeadingZeros", {"--at", "p02:007"}, AtTarget{2, 7}, ""},
        // Past every line any file can have: the file says how many it has.
        ArgumentCase{"LinePastAnInt",
                     {"--at", "p02:2147483648"},
                     AtTarget{2, std::numeric_limits<int>::max(), "2147483648"},
                     ""},
        // A scenario anywhere: the game is the folder above its dat/.
        ArgumentCase{"PathAnywhere",
                     {"--at", "/home/me/mygame/dat/p03:120"},
                     AtTarget{3, 120},
                     "",
                     "/home/me/mygame"},
        ArgumentCase{"RelativePath", {"--at", "games/a/dat/p01:2"}, AtTarget{1, 2}, "", "games/a"},
        ArgumentCase{"UpPath", {"--at", "../dat/p01:2"}, AtTarget{1, 2}, "", ".."},
        ArgumentCase{"UnevenPath", {"--at", "/g//x/../dat/./p04:9"}, AtTarget{4, 9}, "", "/g"},
        ArgumentCase{"GameAtTheRoot", {"--at", "/dat/p00:1"}, AtTarget{0, 1}, "", "/"},
        ArgumentCase{"NamesInAnyCase", {"--at", "/g/DAT/P05:1"}, AtTarget{5, 1}, "", "/g"},
        ArgumentCase{"DatInsideDat", {"--at", "/g/dat/dat/p01:1"}, AtTarget{1, 1}, "", "/g/dat"},
        ArgumentCase{
            "PathAndItsGameFolder", {"/g", "--at", "/g/dat/p01:1"}, AtTarget{1, 1}, "", "/g", "/g"},
        ArgumentCase{
            "ShortFormOfAGameFolder", {"--at", "p01:1", "game"}, AtTarget{1, 1}, "", "game"},
        ArgumentCase{"NoLine",
                     {"--at", "dat/p03"},
                     std::nullopt,
                     "--at takes FILE:LINE, a scenario file and a line (dat/p03:120), not "
                     "'dat/p03'"},
        ArgumentCase{"NoFile",
                     {"--at", ":12"},
                     std::nullopt,
                     "--at takes FILE:LINE, a scenario file and a line (dat/p03:120), not ':12'"},
        ArgumentCase{"LineZero",
                     {"--at", "p03:0"},
                     std::nullopt,
                     "'0' is not a line number (1 or more) in 'p03:0'"},
        ArgumentCase{"NegativeLine",
                     {"--at", "p03:-4"},
                     std::nullopt,
                     "'-4' is not a line number (1 or more) in 'p03:-4'"},
        ArgumentCase{"LineWithBlank",
                     {"--at", "p03: 4"},
                     std::nullopt,
                     "' 4' is not a line number (1 or more) in 'p03: 4'"},
        ArgumentCase{"AllZeros",
                     {"--at", "p03:000"},
                     std::nullopt,
                     "'000' is not a line number (1 or more) in 'p03:000'"},
        ArgumentCase{"EmptyLine",
                     {"--at", "p03:"},
                     std::nullopt,
                     "'' is not a line number (1 or more) in 'p03:'"},
        ArgumentCase{"NotAChapter",
                     {"--at", "dat/p06:1"},
                     std::nullopt,
                     "'dat/p06' is not a scenario file of a game: dat/p00 to dat/p05, p00 to "
                     "p05, or a path that ends in one (~/mygame/dat/p03)"},
        ArgumentCase{"OneDigit",
                     {"--at", "p3:1"},
                     std::nullopt,
                     "'p3' is not a scenario file of a game: dat/p00 to dat/p05, p00 to p05, or "
                     "a path that ends in one (~/mygame/dat/p03)"},
        ArgumentCase{"OtherFolder",
                     {"--at", "img/p03:1"},
                     std::nullopt,
                     "'img/p03' is not a scenario file of a game: dat/p00 to dat/p05, p00 to "
                     "p05, or a path that ends in one (~/mygame/dat/p03)"},
        ArgumentCase{"PathNotInDat",
                     {"--at", "/g/p03:1"},
                     std::nullopt,
                     "'/g/p03' is not a scenario file of a game: dat/p00 to dat/p05, p00 to p05, "
                     "or a path that ends in one (~/mygame/dat/p03)"},
        ArgumentCase{"FolderNamedLikeDat",
                     {"--at", "/g/xdat/p03:1"},
                     std::nullopt,
                     "'/g/xdat/p03' is not a scenario file of a game: dat/p00 to dat/p05, p00 to "
                     "p05, or a path that ends in one (~/mygame/dat/p03)"},
        ArgumentCase{"NoValue", {"--at"}, std::nullopt, "option '--at' needs a value"},
        ArgumentCase{"Twice",
                     {"--at", "p01:1", "--at", "p02:1"},
                     std::nullopt,
                     "--at is given more than once"},
        ArgumentCase{"AndTwoFolders",
                     {"--at", "p01:1", "a", "b"},
                     std::nullopt,
                     "more than one game folder ('a' and 'b')"}),
    CaseName());

namespace {

struct FileCase
{
    const char* name;
    AtTarget at;
    // Empty when the target is accepted. "%1" marks the place of the folder's path, which is known
    // only once the fixture exists.
    const char* error; // after the game folder's path, where it is named
};

class AtFile : public ::testing::TestWithParam<FileCase>
{
};

} // namespace

TEST_P(AtFile, IsThereWithTheLineOrRefused)
{
    GameFixture fixture;
    // Three lines, the last without its line end.
    fixture.writeFile(QStringLiteral("dat/p01"), "8 1 ,a\r\n\r\n# end");
    // A folder takes the name of a chapter, so that the name exists without being a regular file.
    QDir(fixture.folder()).mkpath(QStringLiteral("dat/p02"));
    const Status checked = checkAtTarget(GetParam().at, fixture.folder());
    const QString error = QString::fromUtf8(GetParam().error);
    // The path is put in only where "%1" stands, since QString::arg prints a warning when the text
    // has no place marker.
    EXPECT_EQ(checked.error(),
              error.contains(QStringLiteral("%1")) ? error.arg(fixture.folder()) : error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtFile,
    ::testing::Values(FileCase{"FirstLine", {1, 1}, ""}, FileCase{"LastLine", {1, 3}, ""},
                      FileCase{"PastTheEnd", {1, 4}, "dat/p01 has 3 line(s): there is no line 4"},
                      FileCase{"PastEveryLine",
                               {1, std::numeric_limits<int>::max(), "99999999999"},
                               "dat/p01 has 3 line(s): there is no line 99999999999"},
                      FileCase{"Missing", {3, 1}, "there is no dat/p03 in the game folder %1"},
                      FileCase{
                          "Folder", {2, 1}, "dat/p02 in the game folder %1 is not a regular file"}),
    CaseName());
