#include "platform/host/sim_host.h"
#include "platform/input/controller_input.h"
#include "support/case_name.h"
#include "support/controller_events.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// The events the game hears, each as "<time> <what> <input>".
class ControllerInputTest : public testing::Test
{
protected:
    ControllerInputTest()
    {
        host.controllers().setHandler([this](const ControllerEvent& event) {
            heard << QString::number(host.now()) + u' ' + describe(event);
        });
        pads().controllerConnected(1, QStringLiteral("pad one"));
        host.processPendingEvents();
        heard.clear();
    }

    ControllerSink& pads() { return host.simulatedControllers(); }
    // The button down at one time and up at another.
    void hold(const QString& button, qint64 from, qint64 to)
    {
        host.at(from, [this, button] { pads().buttonChanged(1, button, true); });
        host.at(to, [this, button] { pads().buttonChanged(1, button, false); });
    }

    SimHost host;
    QStringList heard;
};

} // namespace

TEST_F(ControllerInputTest, AHeldButtonRepeatsAfterTheDelayAtTheKeyboardsPace)
{
    hold("a", 100, 700);
    host.runFor(1000);
    EXPECT_EQ(heard, (QStringList{"100 pressed a", "600 repeated a", "633 repeated a",
                                  "666 repeated a", "699 repeated a", "700 released a"}));
}

TEST_F(ControllerInputTest, AButtonLetGoBeforeTheDelayNeverRepeats)
{
    hold("b", 0, 499);
    host.runFor(2000);
    EXPECT_EQ(heard, (QStringList{"0 pressed b", "499 released b"}));
}

// As on a keyboard, only what went down last repeats: X held for skipping
// goes on being held, unrepeated, while the d-pad repeats.
TEST_F(ControllerInputTest, OnlyTheInputPressedLastRepeats)
{
    hold("x", 0, 1200);
    hold("dpdown", 300, 860);
    host.runFor(1500);
    EXPECT_EQ(heard,
              (QStringList{"0 pressed x", "300 pressed dpdown", "800 repeated dpdown",
                           "833 repeated dpdown", "860 released dpdown", "1200 released x"}));
}

TEST_F(ControllerInputTest, APadTakenAwayLetsGoOfWhatItHeldAndStopsRepeating)
{
    pads().controllerConnected(2, QStringLiteral("pad two"));
    host.at(0, [this] {
        pads().buttonChanged(2, "y", true);
        pads().buttonChanged(1, "x", true);
        pads().axisMoved(1, "lefty", 32767);
    });
    host.at(200, [this] { pads().controllerDisconnected(1); });
    host.runFor(1000);
    EXPECT_EQ(heard,
              (QStringList{"0 connected pad two", "0 pressed y", "0 pressed x", "0 pressed +lefty",
                           "200 released +lefty", "200 released x", "200 disconnected pad one"}));
    EXPECT_EQ(host.controllers().connected(), QStringList{"pad two"});
}

// Heard on the next turn, not from inside the driver's report: what a press
// opens (a modal window, with a loop of its own) still hears the pads.
TEST_F(ControllerInputTest, TheGameHearsOfAPressOnTheNextTurn)
{
    pads().buttonChanged(1, "a", true);
    EXPECT_TRUE(heard.isEmpty());
    host.processPendingEvents();
    EXPECT_EQ(heard, QStringList{"0 pressed a"});
}

TEST_F(ControllerInputTest, ReportsOfPadsNotPluggedInAndOfUnknownButtonsAreIgnored)
{
    pads().buttonChanged(7, "a", true);
    pads().axisMoved(7, "leftx", -32768);
    pads().buttonChanged(1, "nosuchbutton", true);
    pads().axisMoved(1, "rightx", 32767);
    pads().controllerDisconnected(7);
    pads().controllerConnected(1, QStringLiteral("pad one again"));
    host.runFor(1000);
    EXPECT_TRUE(heard.isEmpty()) << heard.join('\n').toStdString();
}

namespace {

// The left stick and the triggers move through values; what each step
// presses or lets go.
struct Lean
{
    const char* name;
    const char* axis;
    std::vector<int> values;
    QStringList heard;
};

class StickLean : public ControllerInputTest, public testing::WithParamInterface<Lean>
{
};

} // namespace

TEST_P(StickLean, PressesPastHalfAndLetsGoWithinAQuarter)
{
    for (const int value : GetParam().values)
        pads().axisMoved(1, GetParam().axis, value);
    host.processPendingEvents();
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, StickLean,
    testing::Values(
        Lean{"RestingNearTheMiddleIsNothing", "leftx", {3000, -3000, 16383, -16383, 0}, {}},
        Lean{"DownAtHalfUpAtAQuarter",
             "lefty",
             {16384, 12000, 8193, 8192},
             {"0 pressed +lefty", "0 released +lefty"}},
        Lean{"UpIsTheNegativeHalf",
             "lefty",
             {-32768, -20000, 0},
             {"0 pressed -lefty", "0 released -lefty"}},
        Lean{"FromLeftToRightInOneReport",
             "leftx",
             {-32768, 32767, 0},
             {"0 pressed -leftx", "0 released -leftx", "0 pressed +leftx", "0 released +leftx"}},
        Lean{"ATriggerPulledAndLetGo",
             "righttrigger",
             {0, 20000, 9000, 100},
             {"0 pressed righttrigger", "0 released righttrigger"}}),
    CaseName());
