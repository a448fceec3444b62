// A timer paused and resumed with the time it had left, exact on simulated
// time; and under a hold of its own (HeldTimer over it), as the automatic
// advance is.

#include "platform/host/held_timer.h"
#include "platform/host/pausable_timer.h"
#include "platform/host/sim_host.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumieno {
namespace {

struct Paused
{
    explicit Paused(int intervalMs = 3000, bool oneShot = true)
    {
        timer.setInterval(intervalMs);
        timer.setHandler([this, oneShot] {
            if (oneShot)
                timer.setEnabled(false);
            fired.push_back(host.now());
        });
    }
    SimHost host;
    PausableTimer timer{host, host.createTimer()};
    std::vector<qint64> fired;
};

// Paused 700 ms into 3000 it keeps 2300 ms, however long the pause; a second
// pause keeps what the first left less what ran since.
TEST(PausableTimer, ResumesWithTheTimeItHadLeft)
{
    Paused paused;
    paused.timer.setEnabled(true);
    paused.host.runFor(700);
    paused.timer.setPaused(true);
    EXPECT_EQ(paused.timer.remaining(), 2300);
    paused.host.runFor(10'000);
    EXPECT_TRUE(paused.fired.empty());
    EXPECT_TRUE(paused.timer.isEnabled());
    paused.timer.setPaused(false); // at 10700
    paused.host.runFor(1000);
    paused.timer.setPaused(true); // 1300 left
    EXPECT_EQ(paused.timer.remaining(), 1300);
    paused.host.runFor(500);
    paused.timer.setPaused(false); // at 12200
    paused.host.runFor(5000);
    EXPECT_EQ(paused.fired, std::vector<qint64>({13'500}));
}

// Firing again and again, it counts whole intervals after the rest of the
// paused one.
TEST(PausableTimer, CountsWholeIntervalsAfterTheRest)
{
    Paused paused(1000, false);
    paused.timer.setEnabled(true);
    paused.host.runFor(400);
    paused.timer.setPaused(true);
    paused.host.runFor(100);
    paused.timer.setPaused(false);
    paused.host.runFor(2700);
    EXPECT_EQ(paused.fired, std::vector<qint64>({1100, 2100, 3100}));
}

// Enabled while paused, it counts its whole interval from the resume;
// disabled while paused, it forgets what was left; a new interval while
// paused is what the resume counts.
TEST(PausableTimer, WhatIsDoneWhilePausedCountsFromTheResume)
{
    Paused paused;
    paused.timer.setPaused(true);
    paused.timer.setEnabled(true);
    paused.host.runFor(5000);
    paused.timer.setPaused(false);
    paused.host.runFor(3000);
    EXPECT_EQ(paused.fired, std::vector<qint64>({8000}));

    paused.timer.setEnabled(true);
    paused.host.runFor(1000);
    paused.timer.setPaused(true);
    paused.timer.setEnabled(false);
    EXPECT_EQ(paused.timer.remaining(), 0);
    paused.timer.setPaused(false);
    paused.host.runFor(10'000);
    EXPECT_EQ(paused.fired, std::vector<qint64>({8000}));

    paused.timer.setEnabled(true); // at 19000
    paused.host.runFor(1000);
    paused.timer.setPaused(true);
    paused.timer.setInterval(500);
    paused.timer.setPaused(false); // at 20000
    paused.host.runFor(1000);
    EXPECT_EQ(paused.fired, std::vector<qint64>({8000, 20'500}));
}

// Under a hold (the page's voice), paused and held in either order: the
// hold's let-go while paused counts the whole interval from the resume;
// paused while counting keeps what was left.
TEST(PausableTimer, UnderAHoldKeepsBothRules)
{
    SimHost host;
    auto own = std::make_unique<PausableTimer>(host, host.createTimer());
    PausableTimer& pausable = *own;
    HeldTimer timer(std::move(own));
    std::vector<qint64> fired;
    timer.setInterval(3000);
    timer.setHandler([&] {
        timer.setEnabled(false);
        fired.push_back(host.now());
    });

    timer.setHeld(true);
    timer.setEnabled(true);
    host.runFor(1000);
    pausable.setPaused(true);
    timer.setHeld(false); // the voice ends while paused
    host.runFor(1000);
    pausable.setPaused(false); // at 2000
    host.runFor(1000);
    pausable.setPaused(true); // 2000 left
    host.runFor(4000);
    pausable.setPaused(false); // at 7000
    host.runFor(5000);
    EXPECT_EQ(fired, std::vector<qint64>({9000}));
}

} // namespace
} // namespace lumieno
