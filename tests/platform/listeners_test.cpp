// Any number of listeners, each stopping when its handle goes, whichever of
// the two goes first, and while the others are being told.

#include "platform/host/listeners.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace lumieno;

TEST(Listeners, EveryListenerIsToldInTheOrderItBeganUntilItsHandleGoes)
{
    Listeners<int> events;
    std::vector<int> seen;
    Listening first = events.listen([&](int value) { seen.push_back(10 + value); });
    std::optional<Listening> second = events.listen([&](int value) { seen.push_back(20 + value); });
    Listening third = events.listen([&](int value) { seen.push_back(30 + value); });
    events.tell(1);
    second.reset();
    third.stop();
    events.tell(2);
    EXPECT_EQ(seen, (std::vector<int>{11, 21, 31, 12}));
}

TEST(Listeners, AHandleMovedOnKeepsListeningAndOneReplacedStops)
{
    Listeners<int> events;
    std::vector<int> seen;
    Listening held = events.listen([&](int value) { seen.push_back(value); });
    Listening moved = std::move(held);
    events.tell(1);
    moved = events.listen([&](int value) { seen.push_back(100 + value); });
    events.tell(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
}

// What is listened to may go first: the handle then does nothing as it goes.
TEST(Listeners, AHandleMayOutliveWhatItListensTo)
{
    auto events = std::make_unique<Listeners<int>>();
    int told = 0;
    Listening listening = events->listen([&](int) { ++told; });
    events->tell(1);
    events.reset();
    listening.stop();
    EXPECT_EQ(told, 1);
}

// A listener that stops itself, or one told after it, while they are told
// ends as it began; one that begins meanwhile hears the next event.
TEST(Listeners, ListenersMayStopAndBeginWhileTheyAreTold)
{
    Listeners<int> events;
    std::vector<int> seen;
    std::optional<Listening> self;
    std::optional<Listening> other;
    std::optional<Listening> newcomer;
    self = events.listen([&](int value) {
        seen.push_back(value);
        self.reset();
        other.reset();
        newcomer = events.listen([&](int later) { seen.push_back(100 + later); });
    });
    other = events.listen([&](int value) { seen.push_back(50 + value); });
    events.tell(1);
    events.tell(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
}
