// A timer held while something is busy: it waits, and counts its whole
// interval once let go.

#include "platform/host/held_timer.h"
#include "platform/host/sim_host.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumieno {
namespace {

struct Held
{
    Held()
    {
        timer.setInterval(1000);
        timer.setHandler([this] {
            timer.setEnabled(false);
            fired.push_back(host.now());
        });
    }
    SimHost host;
    HeldTimer timer{host.createTimer()};
    std::vector<qint64> fired;
};

// Enabled while held it waits; let go at 2500 ms it fires a whole interval
// later. Not held, it is a plain timer.
TEST(HeldTimer, CountsItsWholeIntervalFromTheRelease)
{
    Held held;
    held.timer.setHeld(true);
    held.timer.setEnabled(true);
    EXPECT_TRUE(held.timer.isEnabled());
    held.host.runFor(2500);
    EXPECT_TRUE(held.fired.empty());
    held.timer.setHeld(false);
    held.host.runFor(2000);
    EXPECT_EQ(held.fired, std::vector<qint64>({3500}));

    held.timer.setEnabled(true);
    held.host.runFor(1000);
    EXPECT_EQ(held.fired, std::vector<qint64>({3500, 5500}));
}

// Held while it counts, the count stops and starts afresh when let go;
// disabled while held, it never fires.
TEST(HeldTimer, HoldingStopsTheCountAndDisablingEndsTheWait)
{
    Held held;
    held.timer.setEnabled(true);
    held.host.runFor(600);
    held.timer.setHeld(true);
    held.host.runFor(1000);
    held.timer.setHeld(false);
    held.host.runFor(1000);
    EXPECT_EQ(held.fired, std::vector<qint64>({2600}));

    held.timer.setEnabled(true);
    held.timer.setHeld(true);
    held.timer.setEnabled(false);
    held.timer.setHeld(false);
    held.host.runFor(5000);
    EXPECT_EQ(held.fired, std::vector<qint64>({2600}));
}

} // namespace
} // namespace lumieno
