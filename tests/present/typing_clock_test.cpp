#include "present/typing_clock.h"

#include "platform/host/sim_host.h"
#include "support/case_name.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace lumieno;

namespace {

struct PostedStepCase
{
    const char* name;
    // Done in the turn the typing started, while its first step is posted.
    std::function<void(std::unique_ptr<TypingClock>& clock, int& otherSteps)> meanwhile;
    int otherSteps; // the steps of a typing started meanwhile
};

void PrintTo(const PostedStepCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypingClockPostedStep : public ::testing::TestWithParam<PostedStepCase>
{
};

} // namespace

// The first step of a typing is posted for the next turn; a clock stopped,
// held, started anew or gone before that turn never steps its first typing.
TEST_P(TypingClockPostedStep, NeverStepsATypingThatEndedBeforeItsTurn)
{
    const PostedStepCase& c = GetParam();
    SimHost host;
    auto clock = std::make_unique<TypingClock>(host);
    int steps = 0;
    bool finished = false;
    clock->start([&] { return ++steps < 3; }, [] { return 10; }, [&] { finished = true; });
    int otherSteps = 0;
    c.meanwhile(clock, otherSteps);
    host.runFor(1000);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(otherSteps, c.otherSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypingClockPostedStep,
    ::testing::Values(PostedStepCase{"Stopped", [](auto& clock, int&) { clock->stop(); }, 0},
                      PostedStepCase{"Held", [](auto& clock, int&) { clock->hold(); }, 0},
                      PostedStepCase{"Gone", [](auto& clock, int&) { clock.reset(); }, 0},
                      PostedStepCase{"StartedAnew",
                                     [](auto& clock, int& otherSteps) {
                                         clock->start([&otherSteps] { return ++otherSteps < 2; },
                                                      [] { return 10; }, [] {});
                                     },
                                     2}),
    CaseName());
