/*
 * Checks three free functions with tables of cases: viewCommandOf turns a key and its modifiers
 * into a command, largestFittingScale picks a window scale for a screen area, and fullScreenFactor
 * gives the enlargement for full screen. No window is opened; each test makes one call on values
 * from its table. Both size tables rest on a content of 605 x 521, so a change of that size
 * changes most of their expected results.
 */
#include "screens/reader/view_geometry.h"
#include "screens/reader/view_keys.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

struct KeyCase
{
    const char* name;
    // A plain int, the type in which QKeyEvent::key() gives a key.
    int key;
    Qt::KeyboardModifiers modifiers;
    ViewCommand command;
};

class ViewKeys : public ::testing::TestWithParam<KeyCase>
{
};

// The whole modifier set counts, not just the one a shortcut needs: Ctrl and plus scales up, but
// with Alt added it gives None.
TEST_P(ViewKeys, KeyAndModifiersMakeTheCommand)
{
    EXPECT_EQ(viewCommandOf(GetParam().key, GetParam().modifiers), GetParam().command);
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// The keypad flag makes no difference in these cases, and Shift is accepted with Ctrl and plus,
// since many keyboards need it to type a plus. F11 and Escape give None with the modifiers tried
// here. Return and keypad Enter need Alt, and Ctrl beside it doesn't stop them.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewKeys,
    ::testing::Values(
        KeyCase{"CtrlPlus", Qt::Key_Plus, kCtrl, ViewCommand::ScaleUp},
        KeyCase{"CtrlShiftPlus", Qt::Key_Plus, kCtrl | Qt::ShiftModifier, ViewCommand::ScaleUp},
        KeyCase{"CtrlEqual", Qt::Key_Equal, kCtrl, ViewCommand::ScaleUp},
        KeyCase{"CtrlKeypadPlus", Qt::Key_Plus, kCtrl | Qt::KeypadModifier, ViewCommand::ScaleUp},
        KeyCase{"CtrlMinus", Qt::Key_Minus, kCtrl, ViewCommand::ScaleDown},
        KeyCase{"CtrlKeypadMinus", Qt::Key_Minus, kCtrl | Qt::KeypadModifier,
                ViewCommand::ScaleDown},
        KeyCase{"CtrlZero", Qt::Key_0, kCtrl, ViewCommand::ScaleReset},
        KeyCase{"CtrlKeypadZero", Qt::Key_0, kCtrl | Qt::KeypadModifier, ViewCommand::ScaleReset},
        KeyCase{"PlusAlone", Qt::Key_Plus, kNone, ViewCommand::None},
        KeyCase{"EqualAlone", Qt::Key_Equal, kNone, ViewCommand::None},
        KeyCase{"ZeroAlone", Qt::Key_0, kNone, ViewCommand::None},
        KeyCase{"CtrlAltPlus", Qt::Key_Plus, kCtrl | Qt::AltModifier, ViewCommand::None},
        KeyCase{"CtrlC", Qt::Key_C, kCtrl, ViewCommand::None},
        KeyCase{"CtrlAlone", Qt::Key_Control, kCtrl, ViewCommand::None},
        KeyCase{"F11", Qt::Key_F11, kNone, ViewCommand::ToggleFullScreen},
        KeyCase{"CtrlF11", Qt::Key_F11, kCtrl, ViewCommand::None},
        KeyCase{"AltReturn", Qt::Key_Return, Qt::AltModifier, ViewCommand::ToggleFullScreen},
        KeyCase{"AltKeypadEnter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier,
                ViewCommand::ToggleFullScreen},
        KeyCase{"CtrlAltReturn", Qt::Key_Return, kCtrl | Qt::AltModifier,
                ViewCommand::ToggleFullScreen},
        // Enter and Space stay the page's, with or without Ctrl or Shift.
        KeyCase{"Return", Qt::Key_Return, kNone, ViewCommand::None},
        KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, ViewCommand::None},
        KeyCase{"CtrlReturn", Qt::Key_Return, kCtrl, ViewCommand::None},
        KeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, ViewCommand::None},
        KeyCase{"Space", Qt::Key_Space, kNone, ViewCommand::None},
        KeyCase{"Escape", Qt::Key_Escape, kNone, ViewCommand::LeaveFullScreen},
        KeyCase{"ShiftEscape", Qt::Key_Escape, Qt::ShiftModifier, ViewCommand::None},
        KeyCase{"CtrlEscape", Qt::Key_Escape, kCtrl, ViewCommand::None}),
    CaseName());

struct FitCase
{
    const char* name;
    QSize area;
    // What the window's frame adds to the content in width and height. With {2, 40} a double-size
    // window needs 1042 + 40 = 1082 pixels of height, two more than a screen of 1080 has, so the
    // scale drops to 1.5.
    QSize frame;
    // The screen's own pixel ratio, which multiplies the scale: on 3840 x 2160 the answer is 4 at
    // ratio 1 but 2 at ratio 2. At 1.5 a scale of 3 would need 521 x 4.5, about 2345 pixels of
    // height, so 2 remains.
    double baseRatio;
    // Leaves out the scales between whole numbers, so an area one pixel short of double size falls
    // to 1 instead of 1.5.
    bool wholeOnly;
    qreal scale;
};

class FittingScale : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FittingScale, LargestScaleAtWhichTheGameWindowAndItsFrameFit)
{
    ViewSettings offered;
    // The scales in the table, such as 1.25 and 1.5, are exact in binary, so they can be compared
    // with EXPECT_EQ.
    offered.wholeScale = GetParam().wholeOnly;
    EXPECT_EQ(largestFittingScale(GetParam().area, GetParam().frame, GetParam().baseRatio, offered),
              GetParam().scale);
}

// Names for the bool column, so that a row of the tables below can be read without looking up the
// field.
constexpr bool kWhole = true;
constexpr bool kAny = false;

INSTANTIATE_TEST_SUITE_P(
    Screens, FittingScale,
    ::testing::Values(FitCase{"Small1024x768", {1024, 768}, {0, 0}, 1.0, kAny, 1.25},
                      FitCase{"Small1024x768WholeOnly", {1024, 768}, {0, 0}, 1.0, kWhole, 1},
                      // A laptop's 1366 x 768 less a panel: 756 x 651 and its frame fit.
                      FitCase{"Laptop1366x768", {1366, 741}, {2, 22}, 1.0, kAny, 1.25},
                      FitCase{"Handheld1280x800", {1280, 800}, {2, 22}, 1.0, kAny, 1.25},
                      FitCase{"Exactly2x", {1210, 1042}, {0, 0}, 1.0, kAny, 2},
                      FitCase{"OnePixelShortOf2x", {1210, 1041}, {0, 0}, 1.0, kAny, 1.5},
                      FitCase{"OnePixelShortOf2xWholeOnly", {1210, 1041}, {0, 0}, 1.0, kWhole, 1},
                      FitCase{"FullHd", {1920, 1080}, {0, 0}, 1.0, kAny, 2},
                      FitCase{"FullHdFrameTooTall", {1920, 1080}, {2, 40}, 1.0, kAny, 1.5},
                      FitCase{"FullHdFrameTooTallWholeOnly", {1920, 1080}, {2, 40}, 1.0, kWhole, 1},
                      FitCase{"FullHdWithPanelAndFrame", {1920, 1040}, {2, 22}, 1.0, kAny, 1.5},
                      FitCase{"Qhd", {2560, 1440}, {2, 22}, 1.0, kAny, 2},
                      FitCase{"Wqxga", {2560, 1600}, {2, 22}, 1.0, kAny, 3},
                      FitCase{"Uhd", {3840, 2160}, {2, 22}, 1.0, kAny, 4},
                      FitCase{"UhdAtRatio2", {3840, 2160}, {2, 22}, 2.0, kAny, 2},
                      FitCase{"UhdAtRatio1Point5", {3840, 2160}, {2, 22}, 1.5, kAny, 2},
                      FitCase{"Huge", {10000, 10000}, {0, 0}, 1.0, kAny, 4}),
    CaseName());

struct FullCase
{
    const char* name;
    QSize screen;
    bool wholeOnly;
    // The smaller of width / 605 and height / 521, but not below 1. For 1080 x 1920 that is 1080 /
    // 605, about 1.79, as the height would allow 3.69; for 400 x 300 both are under 1, so 1 is
    // expected. With wholeOnly the fraction is dropped: 1440 / 521 is about 2.76 and gives 2.
    double factor;
};

class FullScreenFactor : public ::testing::TestWithParam<FullCase>
{
};

TEST_P(FullScreenFactor, LargestFactorThatFitsTheScreen)
{
    // Quotients such as 800 / 521 have no exact binary form, so the comparison allows the last few
    // bits to differ.
    EXPECT_DOUBLE_EQ(fullScreenFactor(GetParam().screen, GetParam().wholeOnly), GetParam().factor);
}

// The content is 605 x 521: most screens are filled from top to bottom.
INSTANTIATE_TEST_SUITE_P(
    Screens, FullScreenFactor,
    ::testing::Values(FullCase{"Tiny", {400, 300}, kAny, 1},
                      FullCase{"Handheld1280x800", {1280, 800}, kAny, 800.0 / 521},
                      FullCase{"Laptop1366x768", {1366, 768}, kAny, 768.0 / 521},
                      FullCase{"Xga", {1024, 768}, kAny, 768.0 / 521},
                      FullCase{"FullHd", {1920, 1080}, kAny, 1080.0 / 521},
                      FullCase{"Qhd", {2560, 1440}, kAny, 1440.0 / 521},
                      FullCase{"Wqxga", {2560, 1600}, kAny, 1600.0 / 521},
                      FullCase{"Uhd", {3840, 2160}, kAny, 2160.0 / 521},
                      // Filled from side to side.
                      FullCase{"Portrait", {1080, 1920}, kAny, 1080.0 / 605},
                      FullCase{"Ultrawide", {5120, 1440}, kAny, 1440.0 / 521},
                      FullCase{"TinyWholeOnly", {400, 300}, kWhole, 1},
                      FullCase{"XgaWholeOnly", {1024, 768}, kWhole, 1},
                      FullCase{"Handheld1280x800WholeOnly", {1280, 800}, kWhole, 1},
                      FullCase{"FullHdWholeOnly", {1920, 1080}, kWhole, 2},
                      FullCase{"QhdWholeOnly", {2560, 1440}, kWhole, 2},
                      FullCase{"WqxgaWholeOnly", {2560, 1600}, kWhole, 3},
                      FullCase{"UhdWholeOnly", {3840, 2160}, kWhole, 4},
                      FullCase{"PortraitWholeOnly", {1080, 1920}, kWhole, 1},
                      FullCase{"UltrawideWholeOnly", {5120, 1440}, kWhole, 2}),
    CaseName());

} // namespace
