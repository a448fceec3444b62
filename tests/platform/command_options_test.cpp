/*
 * Checks how a command line becomes words, options and a decision to run or refuse, in three
 * stages tested apart. The first table feeds word lists to the scanner and compares each scanned
 * word's kind, id and value. The second feeds the reader, which adds the rule that an option with
 * a value may come once, and compares the action, the message and how many words are handed on.
 * The last test starts from a raw argv and follows its bytes into words and back out to a native
 * path. Both tables share one small set of options.
 */
#include "platform/host/command_options.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/files/native_path.h"

using namespace lumieno;

namespace {

// A command with a flag and an option that takes a value, as the player's
// options to come will.
enum
{
    // Ids count up from 0, so the -1 carried by operands and errors can't be mistaken for an
    // option.
    kQuiet,
    kAt,
};
// The fourth field marks an option that takes a value; the flag leaves it out. The null QChar
// gives the second option no short form, which is why "-at" is expected to be unknown.
const std::array<OptionSpec, 2> kOptions{{
    {kQuiet, QStringLiteral("quiet"), QLatin1Char('q')},
    {kAt, QStringLiteral("at"), QChar(), true},
}};

using Kind = ScannedWord::Kind;

struct ScanCase
{
    const char* name;
    QStringList words;
    std::vector<ScannedWord> scanned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScanCase; failures then show the row's name instead of its raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

// The name becomes part of the test's name, so each row needs a unique one made of letters and
// digits.
std::string caseName(const testing::TestParamInfo<ScanCase>& info)
{
    return info.param.name;
}

class ScanCommandLine : public testing::TestWithParam<ScanCase>
{
};

ScannedWord option(int id, const QString& value = {})
{
    return {Kind::Option, id, value};
}
ScannedWord operand(const QString& word)
{
    return {Kind::Operand, -1, word};
}
ScannedWord error(const QString& message)
{
    return {Kind::Error, -1, message};
}

} // namespace

TEST_P(ScanCommandLine, ReadsWordsInOrder)
{
    const std::vector<ScannedWord> scanned = scanCommandLine(GetParam().words, kOptions);
    // Stops the test on a differing count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(scanned.size(), GetParam().scanned.size());
    for (size_t i = 0; i < scanned.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scanned[i].kind, GetParam().scanned[i].kind);
        EXPECT_EQ(scanned[i].id, GetParam().scanned[i].id);
        // QString treats null and empty as equal, so a flag's default value matches either, and
        // "--at=" is checked only for being empty.
        EXPECT_EQ(scanned[i].value, GetParam().scanned[i].value);
    }
}

// An error ends its row: "--loud x" gives one error and no operand for "x". Only the first "--" is
// swallowed, so "-q -- -q --" gives one option and then two operands. The cut message keeps 80
// characters of the word, the two dashes and 78 x's, before the ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanCommandLine,
    testing::Values(
        ScanCase{"Nothing", {}, {}},
        ScanCase{"LongAndShortFlag", {"--quiet", "-q"}, {option(kQuiet), option(kQuiet)}},
        ScanCase{"ValueInNextWord", {"--at", "dat/p01:12"}, {option(kAt, "dat/p01:12")}},
        ScanCase{"ValueAfterEquals", {"--at=dat/p01:12"}, {option(kAt, "dat/p01:12")}},
        ScanCase{"EmptyValueAfterEquals", {"--at="}, {option(kAt, "")}},
        // An option is never taken for another's value ("--pages --help").
        ScanCase{"OptionInsteadOfAValue",
                 {"--at", "--quiet"},
                 {error("option '--at' needs a value, and '--quiet' is an option (a value that "
                        "begins with '-' is given as --at=VALUE)")}},
        ScanCase{"ValueThatBeginsWithADash", {"--at=--quiet"}, {option(kAt, "--quiet")}},
        ScanCase{"LoneDashIsAValue", {"--at", "-"}, {option(kAt, "-")}},
        ScanCase{
            "MissingValue", {"-q", "--at"}, {option(kQuiet), error("option '--at' needs a value")}},
        ScanCase{"ValueOnAFlag", {"--quiet=yes"}, {error("option '--quiet' takes no value")}},
        ScanCase{"UnknownStopsTheScan", {"--loud", "x"}, {error("unknown option '--loud'")}},
        ScanCase{"PrefixIsNoMatch", {"--qui"}, {error("unknown option '--qui'")}},
        ScanCase{"UnknownShort", {"-x"}, {error("unknown option '-x'")}},
        // Quoted as a message quotes a word: cut short, its controls shown.
        ScanCase{"LongUnknownOptionIsCut",
                 {"--" + QString(100'000, QLatin1Char('x'))},
                 {error("unknown option '--" + QString(78, QLatin1Char('x')) + "…'")}},
        ScanCase{"ControlsInAnUnknownOptionAreShown",
                 {QStringLiteral("--a\x1b[2J\u0085")},
                 {error("unknown option '--a␛[2J<U+0085>'")}},
        ScanCase{"Operands", {"a", "-", "b"}, {operand("a"), operand("-"), operand("b")}},
        ScanCase{"DoubleDashEndsOptions",
                 {"-q", "--", "-q", "--"},
                 {option(kQuiet), operand("-q"), operand("--")}},
        ScanCase{"OperandsAndOptionsInOrder",
                 {"a", "-q", "b", "--at", "x"},
                 {operand("a"), option(kQuiet), operand("b"), option(kAt, "x")}},
        // A single dash names a short form alone.
        ScanCase{"SingleDashLongName", {"-quiet"}, {error("unknown option '-quiet'")}},
        ScanCase{"SingleDashValueOption", {"-at", "x"}, {error("unknown option '-at'")}},
        ScanCase{"ShortFormWithEquals", {"-q=1"}, {error("unknown option '-q=1'")}}),
    caseName);

namespace {

struct ReadCase
{
    const char* name;
    QStringList words;
    CommandAction action;
    // UTF-8 text, empty when the words are accepted.
    const char* error;
    size_t own; // operands and own options handed on
};

class ReadCommandLine : public testing::TestWithParam<ReadCase>
{
};

} // namespace

TEST_P(ReadCommandLine, TakesEachValueOptionOnce)
{
    const CommandWords read = readCommandLine(GetParam().words, kOptions);
    EXPECT_EQ(read.action, GetParam().action);
    EXPECT_EQ(read.error, QString::fromUtf8(GetParam().error));
    EXPECT_EQ(read.own.size(), GetParam().own);
}

// On a repeated value the count covers what came before the repeat: "--at a x --at=b" leaves the
// first option and "x", so 2. "--help" isn't counted among the own words, and coming first it
// doesn't hide the later error.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadCommandLine,
    testing::Values(
        ReadCase{"OwnWordsInOrder", {"--at", "a", "b", "-q"}, CommandAction::Run, "", 3},
        ReadCase{"FlagTwice", {"-q", "--quiet"}, CommandAction::Run, "", 2},
        ReadCase{"ValueTwice",
                 {"--at", "a", "x", "--at=b"},
                 CommandAction::UsageError,
                 "--at is given more than once",
                 2},
        ReadCase{"SameValueTwice",
                 {"--at", "a", "--at", "a"},
                 CommandAction::UsageError,
                 "--at is given more than once",
                 1},
        ReadCase{"HelpThenValueTwice",
                 {"--help", "--at", "a", "--at", "b"},
                 CommandAction::UsageError,
                 "--at is given more than once",
                 1}),
    CaseName());

// The words keep the bytes the system gave them: a game folder named in code
// page 932, as a Japanese Windows left it, names that very folder, and a
// message quotes it as it reads there.
TEST(CommandLineWords, KeepBytesThatAreNotUtf8)
{
    char program[] = "lumieno";
    char folder[] = "/tmp/\x83\x51\x81\x5b\x83\x80";
    char at[] = "--at=p03:1";
    // Shaped as main receives it: the closing null isn't part of the count of 3, and the program's
    // name isn't among the two words returned.
    char* argv[] = {program, folder, at, nullptr};
    const QStringList words = commandLineWords(3, argv);
    ASSERT_EQ(words.size(), 2);
    // Compares bytes, not text, because a folder name re-encoded as UTF-8 would name a different
    // folder.
    EXPECT_EQ(nativePath(words[0]), QByteArray(folder));
    EXPECT_EQ(words[1], QStringLiteral("--at=p03:1"));
    EXPECT_EQ(quotedWord(words[0]), QStringLiteral("'/tmp/ゲーム'"));
}
