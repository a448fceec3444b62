/*
 * Runs parseCheckCommandLine over three tables of word lists and compares the command it returns
 * with the expected one. Each table has its own row struct, a fixture parameterised on that struct
 * and one test body, so a new case is a new row. The first table covers the game folder, help,
 * version and usage errors; the second adds --pages, and the third --max-pages. Rows share no
 * state and can run in any order.
 */
#include "check/command_line.h"

#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::check;

namespace {

// One row: the words to parse and the command expected from them. Rows are filled by position, so
// the order of the fields matters to the whole table.
struct CheckCase
{
    const char* name;
    // The arguments without the program's name: an empty list is a run with no folder given.
    QStringList words;
    CommandAction action;
    // Stays empty on a usage error, even if a folder was read before the bad word, as in "game
    // -x".
    QString folder;
    QString error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. It makes a failure show the row's name.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

// The name becomes the end of the test's name, as in
// Table/CheckCommandLine.AsksForWhatTheWordsSay/Help, so it must be unique in its table and free
// of spaces and punctuation.
std::string caseName(const testing::TestParamInfo<CheckCase>& info)
{
    return info.param.name;
}

class CheckCommandLine : public testing::TestWithParam<CheckCase>
{
};

} // namespace

TEST_P(CheckCommandLine, AsksForWhatTheWordsSay)
{
    const CheckCommand command = parseCheckCommandLine(GetParam().words);
    // EXPECT rather than ASSERT, so one failing row reports every field that differs.
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.folder, GetParam().folder);
    EXPECT_EQ(command.error, GetParam().error);
}

// After "--" a word such as "-odd" is a folder, and a lone "-" is one without it. {""} is one
// empty word and an error, unlike {}, which is no words at all.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckCommandLine,
    testing::Values(
        CheckCase{"OwnFolder", {}, CommandAction::Run, {}, {}},
        CheckCase{"GivenFolder", {"mygame"}, CommandAction::Run, "mygame", {}},
        CheckCase{"Help", {"--help"}, CommandAction::ShowHelp, {}, {}},
        CheckCase{"ShortHelpWithFolder", {"game", "-h"}, CommandAction::ShowHelp, "game", {}},
        CheckCase{"Version", {"--version"}, CommandAction::ShowVersion, {}, {}},
        CheckCase{"FolderThatLooksLikeAnOption", {"--", "-odd"}, CommandAction::Run, "-odd", {}},
        CheckCase{"StandardInputDashIsAFolderName", {"-"}, CommandAction::Run, "-", {}},
        CheckCase{"UnknownOption",
                  {"--strict"},
                  CommandAction::UsageError,
                  {},
                  "unknown option '--strict'"},
        CheckCase{"UnknownOptionAfterFolder",
                  {"game", "-x"},
                  CommandAction::UsageError,
                  {},
                  "unknown option '-x'"},
        CheckCase{"TwoFolders",
                  {"a", "b"},
                  CommandAction::UsageError,
                  {},
                  "more than one game folder ('a' and 'b')"},
        CheckCase{"EmptyFolder", {""}, CommandAction::UsageError, {}, "the game folder is empty"},
        CheckCase{"ValueOnAFlag",
                  {"--version=2"},
                  CommandAction::UsageError,
                  {},
                  "option '--version' takes no value"}),
    caseName);

namespace {

struct PagesCase
{
    const char* name;
    QStringList words;
    CommandAction action;
    // The value expected for --pages, kept apart from the game folder: in "--pages out game" the
    // option takes "out", which leaves "game" as the folder.
    QString pages;
    QString folder;
    QString error;
};

class PagesCommandLine : public testing::TestWithParam<PagesCase>
{
};

} // namespace

TEST_P(PagesCommandLine, AsksForPicturesOfThePages)
{
    const CheckCommand command = parseCheckCommandLine(GetParam().words);
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.pagesFolder, GetParam().pages);
    EXPECT_EQ(command.folder, GetParam().folder);
    EXPECT_EQ(command.error, GetParam().error);
}

// A value may follow as the next word or after "=". "--pages" with nothing after it and "--pages="
// fail with different messages: the first lacks a value, the second has an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, PagesCommandLine,
    testing::Values(
        PagesCase{"OutAndGame", {"--pages", "out", "game"}, CommandAction::Run, "out", "game", {}},
        PagesCase{"GameFirst", {"game", "--pages=out"}, CommandAction::Run, "out", "game", {}},
        PagesCase{"OwnGame", {"--pages", "out"}, CommandAction::Run, "out", {}, {}},
        PagesCase{"NoOutFolder",
                  {"--pages"},
                  CommandAction::UsageError,
                  {},
                  {},
                  "option '--pages' needs a value"},
        PagesCase{"EmptyOutFolder",
                  {"--pages=", "game"},
                  CommandAction::UsageError,
                  {},
                  {},
                  "the pages folder is empty"}),
    [](const testing::TestParamInfo<PagesCase>& param) { return std::string(param.param.name); });

namespace {

struct MaxPagesCase
{
    const char* name;
    QStringList words;
    CommandAction action;
    // Compared only when the action is Run; the 0 in the usage error rows is a filler.
    int maxPages;
    QString error;
};

class MaxPagesCommandLine : public testing::TestWithParam<MaxPagesCase>
{
};

} // namespace

TEST_P(MaxPagesCommandLine, BoundsThePages)
{
    const CheckCommand command = parseCheckCommandLine(GetParam().words);
    EXPECT_EQ(command.action, GetParam().action);
    if (command.action == CommandAction::Run) {
        EXPECT_EQ(command.maxPages, GetParam().maxPages);
    }
    EXPECT_EQ(command.error, GetParam().error);
}

// The upper bound is tested on both sides: 2147483647, the largest 32-bit signed int, runs, and
// 2147483648 is refused. "+5" is refused although it reads as a number, and the messages quote the
// value as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, MaxPagesCommandLine,
    testing::Values(
        MaxPagesCase{"Unless", {"--pages", "out"}, CommandAction::Run, kDefaultMaxPages, {}},
        MaxPagesCase{
            "Given", {"--max-pages", "100000", "--pages", "out"}, CommandAction::Run, 100000, {}},
        MaxPagesCase{"GivenAfter", {"--pages=out", "--max-pages=1"}, CommandAction::Run, 1, {}},
        MaxPagesCase{"Zero",
                     {"--pages", "out", "--max-pages", "0"},
                     CommandAction::UsageError,
                     0,
                     "--max-pages takes a number of pages, 1 or more, not '0'"},
        MaxPagesCase{"Signed",
                     {"--pages", "out", "--max-pages", "+5"},
                     CommandAction::UsageError,
                     0,
                     "--max-pages takes a number of pages, 1 or more, not '+5'"},
        MaxPagesCase{"TooLarge",
                     {"--pages", "out", "--max-pages", "99999999999"},
                     CommandAction::UsageError,
                     0,
                     "--max-pages takes at most 2147483647 pages, not '99999999999'"},
        MaxPagesCase{"JustPastTheLargest",
                     {"--pages", "out", "--max-pages", "2147483648"},
                     CommandAction::UsageError,
                     0,
                     "--max-pages takes at most 2147483647 pages, not '2147483648'"},
        MaxPagesCase{"TheLargest",
                     {"--pages", "out", "--max-pages", "2147483647"},
                     CommandAction::Run,
                     2147483647,
                     {}},
        MaxPagesCase{"WithoutPages",
                     {"--max-pages", "5", "game"},
                     CommandAction::UsageError,
                     0,
                     "--max-pages goes with --pages OUT_DIR"},
        MaxPagesCase{"NoValue",
                     {"--pages", "out", "--max-pages"},
                     CommandAction::UsageError,
                     0,
                     "option '--max-pages' needs a value"}),
    [](const testing::TestParamInfo<MaxPagesCase>& param) {
        return std::string(param.param.name);
    });
