// What both hosts, the real one and the simulated one, say of the modal
// windows: the one in front is the innermost one shown and not yet unloaded.

#include "platform/host/qt_host.h"
#include "platform/host/sim_host.h"
#include "platform/host/window.h"
#include "support/case_name.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lumieno {
namespace {

struct HostCase
{
    const char* name;
    std::function<std::unique_ptr<Host>()> make;
};

class ModalWindows : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(ModalWindows, TheOneInFrontIsTheInnermostNotYetUnloaded)
{
    const std::unique_ptr<Host> host = GetParam().make();
    EXPECT_EQ(host->topModal(), nullptr);
    Window game(*host);
    Window dialog(*host);
    int closed = 0;
    host->openModal(game, [&] { ++closed; });
    EXPECT_EQ(host->topModal(), &game);
    host->openModal(dialog, [&] { ++closed; });
    EXPECT_EQ(host->topModal(), &dialog);
    dialog.unload();
    EXPECT_EQ(host->topModal(), &game);
    {
        Window gone(*host);
        host->openModal(gone, {});
        EXPECT_EQ(host->topModal(), &gone);
    }
    EXPECT_EQ(host->topModal(), &game) << "a window that went without being unloaded";
    game.unload();
    EXPECT_EQ(host->topModal(), nullptr);
    EXPECT_EQ(closed, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ModalWindows,
    ::testing::Values(HostCase{"SimHost", [] { return std::make_unique<SimHost>(); }},
                      HostCase{"QtHost", [] { return std::make_unique<QtHost>(QString()); }}),
    CaseName());

} // namespace
} // namespace lumieno
