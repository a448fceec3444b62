/*
 * Runs checkedMappingLine over two tables of controller mapping lines, one it must accept and one
 * it must refuse. An accepted line is compared whole with the text meant for SDL, so spacing,
 * order and the closing comma all count. A refused line must give the reason Invalid and a message
 * holding a given piece of text. Each row becomes a test of its own, with CaseName supplying the
 * suffix.
 */
#include "platform/input/mapping_line.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// Thirty-two hexadecimal digits, the GUID that the rows build on, so that a refused row using it
// fails for what follows the GUID.
const QString kGuid = QStringLiteral("03000000c82d00000060000000010000");

struct GoodLine
{
    const char* name;
    QString line;
    QString forSdl;
};

class GoodMappingLine : public testing::TestWithParam<GoodLine>
{
};

struct BadLine
{
    const char* name;
    QString line;
    const char* what; // a piece of the message
};

class BadMappingLine : public testing::TestWithParam<BadLine>
{
};

} // namespace

TEST_P(GoodMappingLine, GoesToSdlTrimmedAndEndingInAComma)
{
    const Result<QString> checked = checkedMappingLine(GetParam().line);
    // Stops here on a refusal, since value() below is only meaningful for an accepted line.
    ASSERT_TRUE(checked) << checked.error().toStdString();
    EXPECT_EQ(checked.value(), GetParam().forSdl);
}

// The first row already has its closing comma and must not gain a second; the other two lack it
// and must gain one.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodMappingLine,
    testing::Values(GoodLine{"AsSdlWritesIt", kGuid + ",My Pad,a:b1,b:b0,platform:Linux,",
                             kGuid + ",My Pad,a:b1,b:b0,platform:Linux,"},
                    // An INI reader joins a list of values with ", ".
                    GoodLine{"SpacedAfterItsCommas", kGuid + ", My Pad, a:b1, dpup:h0.1, leftx:a0",
                             kGuid + ",My Pad,a:b1,dpup:h0.1,leftx:a0,"},
                    GoodLine{
                        "HalfAxesInvertedAxesAndHints",
                        kGuid + ",Pad,-leftx:-a0,+leftx:+a0,lefty:a1~,righttrigger:b9,"
                                "hint:SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1,crc:8ac4,sdk>=:29",
                        kGuid + ",Pad,-leftx:-a0,+leftx:+a0,lefty:a1~,righttrigger:b9,"
                                "hint:SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1,crc:8ac4,sdk>=:29,"}),
    CaseName());

TEST_P(BadMappingLine, IsRefusedSayingWhatIsWrong)
{
    const Result<QString> checked = checkedMappingLine(GetParam().line);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.reason(), Failure::Reason::Invalid);
    EXPECT_TRUE(checked.error().contains(QString::fromUtf8(GetParam().what)))
        << checked.error().toStdString();
}

// Each row breaks one thing. ShortGuid has 12 digits in place of 32, and NoBinding shows that
// platform:Linux does not count as a binding.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadMappingLine,
    testing::Values(BadLine{"Empty", "", "GUID"},
                    BadLine{"ShortGuid", "03000000c82d,My Pad,a:b1", "GUID"},
                    BadLine{"NotHexadecimal", "0300000Xc82d00000060000000010000,Pad,a:b1", "GUID"},
                    BadLine{"NoName", kGuid + ",,a:b1", "名前"},
                    BadLine{"NoBinding", kGuid + ",My Pad,platform:Linux", "一つも"},
                    BadLine{"UnknownElement", kGuid + ",My Pad,jump:b1", "「jump」"},
                    BadLine{"BindingSdlWouldDropSilently", kGuid + ",My Pad,a:q7", "q7"},
                    BadLine{"HatWithoutItsDirection", kGuid + ",My Pad,dpup:h0", "h0"},
                    BadLine{"NoColon", kGuid + ",My Pad,a:b1,start", "「start」"}),
    CaseName());
