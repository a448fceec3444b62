/*
 * Plays scripted keys against a SkipControl on simulated time and compares the notices it gives
 * with those expected. The test runs the host's clock up to a step, makes the call its letter
 * stands for, and goes on to the next; the callback notes each notice with the time it came. Steps
 * stand in rising order of time, as the clock is moved on by the difference between them.
 */
#include "screens/reader/skip_control.h"

#include "platform/host/sim_host.h"
#include "support/case_name.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace lumieno {
namespace {

// What the player does, at a time on the game's clock: C Ctrl pressed, c Ctrl
// let go, k another key, T Tab, s skipping stopped (the backlog opens, the
// window closes), r reading went back to normal by itself (a dialog).
struct Step
{
    qint64 at;
    char what;
};
// When skipping started (true) or stopped (false).
using Change = std::pair<qint64, bool>;

struct SkipCase
{
    const char* name;
    std::vector<Step> steps;
    // The whole list is compared, so a missing, extra or late notice fails the case; an empty list
    // means that no notice may come.
    std::vector<Change> changes;
};

class SkipControlTest : public ::testing::TestWithParam<SkipCase>
{
};

TEST_P(SkipControlTest, SkipsAsTheKeysSay)
{
    SimHost host;
    std::vector<Change> changes;
    // The callback holds references to host and changes, so both are declared before skip and
    // outlive it.
    SkipControl skip(host, [&](bool on) { changes.emplace_back(host.now(), on); });
    for (const Step& step : GetParam().steps) {
        // Step times are absolute but runFor takes a duration. With steps at 0 and 500 the clock
        // runs 0 ms, then 500 ms, and the notice due at 200 comes during the second run.
        host.runFor(step.at - host.now());
        switch (step.what) {
        case 'C':
            skip.ctrlPressed();
            break;
        case 'c':
            skip.ctrlReleased();
            break;
        case 'k':
            skip.otherKeyPressed();
            break;
        case 'T':
            skip.tabPressed();
            break;
        case 's':
            skip.stop();
            break;
        case 'r':
            skip.stoppedByReading();
            break;
        default:
            FAIL() << "no such step: " << step.what;
        }
    }
    // Runs on past the last step, so that a timer left pending would still give its notice and
    // fail the comparison.
    host.runFor(10'000);
    EXPECT_EQ(changes, GetParam().changes);
}

// A stop by reading gives no notice of its own: after 'r' at 300 the next entry is {1200, true},
// with no false between.
INSTANTIATE_TEST_SUITE_P(
    Keys, SkipControlTest,
    ::testing::Values(
        SkipCase{"CtrlHeldSkipsFrom200msUntilLetGo",
                 {{0, 'C'}, {500, 'c'}},
                 {{200, true}, {500, false}}},
        SkipCase{"CtrlLetGoBefore200msSkipsNothing", {{0, 'C'}, {199, 'c'}}, {}},
        SkipCase{"CtrlWithAnotherKeyIsAShortcut", {{0, 'C'}, {199, 'k'}, {5000, 'c'}}, {}},
        SkipCase{"AKeyWhileSkippingGoesOnSkipping",
                 {{0, 'C'}, {300, 'k'}, {600, 'c'}},
                 {{200, true}, {600, false}}},
        SkipCase{"APressAfterAShortcutSkipsAgain",
                 {{0, 'C'}, {50, 'k'}, {100, 'c'}, {1000, 'C'}, {1500, 'c'}},
                 {{1200, true}, {1500, false}}},
        SkipCase{"TabSkipsUntilTabAgain", {{0, 'T'}, {100, 'T'}}, {{0, true}, {100, false}}},
        SkipCase{"CtrlStillHeldAfterADialogSkipsOnlyWhenPressedAgain",
                 {{0, 'C'}, {300, 'r'}, {900, 'c'}, {1000, 'C'}, {1500, 'c'}},
                 {{200, true}, {1200, true}, {1500, false}}},
        SkipCase{"ACtrlPressWhoseReleaseWentElsewhereCountsAfresh",
                 {{0, 'C'}, {300, 'r'}, {400, 'C'}, {700, 'c'}},
                 {{200, true}, {600, true}, {700, false}}},
        SkipCase{"TabSkippingEndsAtADialog",
                 {{0, 'T'}, {50, 'r'}, {60, 'T'}, {90, 'T'}},
                 {{0, true}, {60, true}, {90, false}}},
        SkipCase{
            "StoppedSkippingIsTold", {{0, 'T'}, {50, 's'}, {60, 's'}}, {{0, true}, {50, false}}},
        SkipCase{"StopEndsAPendingCtrl", {{0, 'C'}, {100, 's'}, {5000, 'c'}}, {}},
        SkipCase{"TabKeepsSkippingWhenCtrlIsLetGo",
                 {{0, 'C'}, {300, 'T'}, {400, 'c'}, {500, 'T'}},
                 {{200, true}, {500, false}}}),
    CaseName());

} // namespace
} // namespace lumieno
