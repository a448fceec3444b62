/*
 * Checks the simulated host's clock, timers, modal loops and message boxes, then how a window
 * previews keys. Time belongs to the host: runFor and a modal loop move it and fire timers as they
 * fall due, while stall moves it alone, so the tests compare exact instants. A modal window has to
 * be unloaded by a timer or an idle handler, or else the host closes it and records a failure. The
 * key tests go through the native window, so that delivery to the focus widget and on to its
 * parent is covered too.
 */
#include "platform/host/message_box.h"
#include "platform/host/sim_host.h"
#include "platform/host/timer.h"
#include "platform/host/window.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace lumieno;

TEST(SimHost, TimersFireWhenTheClockReachesThem)
{
    SimHost host;
    auto timer = host.createTimer();
    std::vector<qint64> fired;
    timer->setHandler([&] { fired.push_back(host.now()); });
    timer->setInterval(300);
    timer->setEnabled(true);
    // The next firing would be at 1200; the clock still runs on to the full 1000 instead of
    // stopping at 900.
    host.runFor(1000);
    EXPECT_EQ(fired, (std::vector<qint64>{300, 600, 900}));
    EXPECT_EQ(host.now(), 1000);
}

TEST(SimHost, ZeroIntervalNeverFiresAndDisabledTimersStayQuiet)
{
    SimHost host;
    auto zero = host.createTimer();
    auto off = host.createTimer();
    int count = 0;
    zero->setHandler([&] { ++count; });
    off->setHandler([&] { ++count; });
    // Each timer lacks one condition: this one is enabled with no interval set, the other has an
    // interval but is not enabled.
    zero->setEnabled(true);
    off->setInterval(10);
    host.runFor(500);
    EXPECT_EQ(count, 0);
}

TEST(SimHost, ChangingTheIntervalRestartsTheCountdown)
{
    SimHost host;
    auto timer = host.createTimer();
    qint64 firedAt = -1;
    timer->setHandler([&] {
        // Without this the timer would fire again at 2400, within the run, and overwrite the first
        // instant.
        timer->setEnabled(false);
        firedAt = host.now();
    });
    timer->setInterval(1000);
    timer->setEnabled(true);
    // Setting the same value counts as a change: 400 + 1000 gives 1400, where an undisturbed
    // countdown would end at 1000.
    host.at(400, [&] { timer->setInterval(1000); });
    host.runFor(3000);
    EXPECT_EQ(firedAt, 1400);
}

TEST(SimHost, AStallMovesTheClockWithoutFiringTimers)
{
    SimHost host;
    auto timer = host.createTimer();
    std::vector<qint64> fired;
    timer->setHandler([&] { fired.push_back(host.now()); });
    timer->setInterval(100);
    timer->setEnabled(true);
    host.stall(250);
    EXPECT_TRUE(fired.empty());
    host.processPendingEvents();
    // A timer that fell behind fires once and starts afresh from now.
    EXPECT_EQ(fired, (std::vector<qint64>{250}));
    // The countdown starts from the late firing, 250 + 100 = 350, not from the missed beat at 300.
    host.runFor(100);
    EXPECT_EQ(fired, (std::vector<qint64>{250, 350}));
}

TEST(SimHost, ModalWindowRunsTheLoopUntilUnloaded)
{
    SimHost host;
    Window window(host);
    auto timer = host.createTimer();
    timer->setHandler([&] {
        timer->setEnabled(false);
        window.unload();
    });
    timer->setInterval(2500);
    timer->setEnabled(true);
    window.showModal();
    EXPECT_TRUE(window.isUnloaded());
    EXPECT_EQ(host.now(), 2500);
    EXPECT_TRUE(host.failures().isEmpty());
}

TEST(SimHost, IdleHandlerAnswersModalWindows)
{
    SimHost host;
    Window window(host);
    int asked = 0;
    host.setIdleHandler([&] {
        // Only the window under test is answered; the host may ask while another or none is on
        // top.
        if (host.topModal() != &window)
            return false;
        ++asked;
        window.unload();
        return true;
    });
    window.showModal();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(host.failures().isEmpty());
}

TEST(SimHost, StuckModalWindowIsReportedAndClosed)
{
    SimHost host;
    Window window(host);
    window.setWindowTitle(QStringLiteral("stuck"));
    // No timer or idle handler will unload this window, so the call returns only because the host
    // gives up on it.
    window.showModal();
    EXPECT_TRUE(window.isUnloaded());
    ASSERT_EQ(host.failures().size(), 1);
    EXPECT_TRUE(host.failures().first().contains(QStringLiteral("stuck")));
}

TEST(SimHost, UnansweredMessageBoxIsReadAndClosed)
{
    SimHost host;
    // Unlike a stuck window, a box nobody answers counts as no failure.
    showMessageBox(host, QStringLiteral("本文"), QStringLiteral("題"));
    EXPECT_EQ(host.messageBoxes(), QStringList{QStringLiteral("本文")});
    EXPECT_TRUE(host.failures().isEmpty());
}

namespace {
class PreviewWindow : public Window
{
public:
    using Window::Window;
    std::vector<int> keys;

protected:
    void onKeyDown(int& keyCode, Qt::KeyboardModifiers) override
    {
        // Recorded before the code is zeroed through the reference, so Return is kept as 13.
        keys.push_back(keyCode);
        if (keyCode == 13)
            keyCode = 0;
    }
};
} // namespace

TEST(Window, KeyPreviewSeesEachKeyOnceAndOnlyWhenOn)
{
    SimHost host;
    PreviewWindow window(host);
    auto* child = new QWidget(&window);
    child->setFocusPolicy(Qt::StrongFocus);
    window.show();
    child->setFocus();
    // Keys arrive as the windowing system delivers them: to the native window,
    // which hands them to the focus widget.
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(window.keys.empty());
    window.setKeyPreview(true);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    // Return arrives as 13 rather than Qt's own key value. Space and A are not zeroed, and a plain
    // child ignores them, so Qt passes them to the window, which must not record them again.
    EXPECT_EQ(window.keys, (std::vector<int>{13, 32, Qt::Key_A}));
}

namespace {
// A window whose preview moves the focus away, as a dialog opened and closed
// from the key does.
class FocusMovingWindow : public Window
{
public:
    using Window::Window;
    QWidget* child = nullptr;
    int previews = 0;

protected:
    void onKeyDown(int&, Qt::KeyboardModifiers) override
    {
        ++previews;
        // The child loses the focus while its key is still being delivered, so the window gets the
        // same press with no focus widget left.
        child->clearFocus();
    }
};
} // namespace

TEST(Window, KeyHandedOnToTheWindowIsNotPreviewedTwice)
{
    SimHost host;
    FocusMovingWindow window(host);
    window.child = new QWidget(&window);
    window.child->setFocusPolicy(Qt::StrongFocus);
    window.setKeyPreview(true);
    window.show();
    for (int press = 1; press <= 3; ++press) {
        // The preview of the press before cleared the focus.
        window.child->setFocus();
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        EXPECT_EQ(window.previews, press);
    }
    // With no focus widget at all, presses one after another each count.
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    // The same key again, so telling repeats by key code alone would miss this press: 3 + 2 = 5.
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(window.previews, 5);
}
