#include "platform/host/callback_guard.h"

#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "platform/host/qt_host.h"
#include "platform/host/sim_host.h"
#include "support/case_name.h"

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace lumieno;

TEST(CallbackGuard, ACallbackRunsWithItsArgumentsWhileTheGuardLivesAndNotOnceItIsGone)
{
    auto guard = std::make_unique<CallbackGuard>();
    std::vector<int> seen;
    const std::function<void(int)> callback =
        guarded(*guard, [&](int value) { seen.push_back(value); });
    callback(1);
    callback(2);
    guard.reset();
    callback(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(CallbackGuard, DroppingSilencesWhatWasGuardedBeforeAndNothingAfter)
{
    CallbackGuard guard;
    std::vector<int> seen;
    const std::function<void()> first = guarded(guard, [&] { seen.push_back(1); });
    guard.dropGuarded();
    const std::function<void()> second = guarded(guard, [&] { seen.push_back(2); });
    first();
    second();
    guard.dropGuarded();
    second();
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

// What a guarded callback does may take its owner with it: the callback ends
// as it began, and its copies do nothing afterwards.
TEST(CallbackGuard, ACallbackMayDestroyItsOwner)
{
    auto guard = std::make_unique<CallbackGuard>();
    int runs = 0;
    const std::function<void()> callback = guarded(*guard, [&] {
        guard.reset();
        ++runs;
    });
    const std::function<void()> copy = callback;
    callback();
    copy();
    EXPECT_EQ(runs, 1);
}

TEST(CallbackGuard, AnObjectGuardsCallbacksUntilItIsDestroyed)
{
    auto owner = std::make_unique<QObject>();
    int runs = 0;
    const std::function<void()> callback = guarded(owner.get(), [&] { ++runs; });
    callback();
    owner.reset();
    callback();
    EXPECT_EQ(runs, 1);
}

namespace {

struct HostCase
{
    const char* name;
    std::function<std::unique_ptr<Host>()> make;
    // Runs the event loop's next turn.
    std::function<void(Host&)> turn;
};

void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.name;
}

class GuardedPost : public ::testing::TestWithParam<HostCase>
{
};

} // namespace

// A task posted by an owner that is gone, or that dropped it, does nothing at
// the next turn; the others run in the order posted.
TEST_P(GuardedPost, TasksOfAnOwnerThatIsGoneDoNothing)
{
    const HostCase& c = GetParam();
    const std::unique_ptr<Host> host = c.make();
    CallbackGuard stays;
    auto goes = std::make_unique<CallbackGuard>();
    CallbackGuard drops;
    std::vector<int> ran;
    host->post(stays, [&] { ran.push_back(1); });
    host->post(*goes, [&] { ran.push_back(2); });
    host->post(drops, [&] { ran.push_back(3); });
    host->post(stays, [&] { ran.push_back(4); });
    goes.reset();
    drops.dropGuarded();
    host->post(drops, [&] { ran.push_back(5); });
    c.turn(*host);
    EXPECT_EQ(ran, (std::vector<int>{1, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, GuardedPost,
    ::testing::Values(HostCase{"SimHost", [] { return std::make_unique<SimHost>(); },
                               [](Host& host) { static_cast<SimHost&>(host).runFor(0); }},
                      HostCase{"QtHost", [] { return std::make_unique<QtHost>(QString()); },
                               [](Host&) { QCoreApplication::sendPostedEvents(); }}),
    CaseName());

// A view and the surface it shows may go in either order: a surface refreshed
// after its view went tells nobody, and a view whose surface went first never
// touches it as it goes.
TEST(SurfaceView, GoesWithItsSurfaceInEitherOrder)
{
    {
        Surface surface(QSize(20, 10), Qt::white);
        delete new SurfaceView(surface);
        surface.refresh();
        EXPECT_EQ(surface.refreshCount(), 1);
    }
    auto surface = std::make_unique<Surface>(QSize(20, 10), Qt::white);
    auto view = std::make_unique<SurfaceView>(*surface);
    surface.reset();
    view.reset();
}
