// The one way of input: the places a key goes through, in their order
// whatever order they were hooked in, for one window or every window, and
// what a filter that unhooks, or closes its window, leaves.

#include "platform/host/input_router.h"
#include "platform/host/sim_host.h"
#include "platform/host/window.h"
#include "support/case_name.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace lumieno;

namespace {

using Place = InputRouter::Place;

// A window that notes what its key preview and its focus widget see.
class NotingWindow : public Window
{
public:
    NotingWindow(Host& host, QStringList& seen) : Window(host), m_seen(seen)
    {
        focus = new NotingWidget(this, seen);
        focus->setFocusPolicy(Qt::StrongFocus);
        show();
        focus->setFocus();
        setKeyPreview(true);
    }

    class NotingWidget : public QWidget
    {
    public:
        NotingWidget(QWidget* parent, QStringList& seen) : QWidget(parent), m_seen(seen) {}

    protected:
        void keyPressEvent(QKeyEvent*) override { m_seen << QStringLiteral("focus widget"); }

    private:
        QStringList& m_seen;
    };
    NotingWidget* focus = nullptr;

protected:
    void onKeyDown(int&, Qt::KeyboardModifiers) override { m_seen << QStringLiteral("preview"); }

private:
    QStringList& m_seen;
};

// A filter that notes its name and takes the event when told to.
InputRouter::Filter noting(QStringList& seen, const QString& name, bool takes = false)
{
    return [&seen, name, takes](Window&, QEvent& event) {
        if (event.type() == QEvent::KeyPress)
            seen << name;
        return takes && event.type() == QEvent::KeyPress;
    };
}

class InputRouterTest : public ::testing::Test
{
protected:
    SimHost host;
    QStringList seen;
};

} // namespace

// Hooked in the reverse of their order, the places still see a key in
// theirs, the key preview last, then the focus widget (the guard looks at
// it again there, as at any key aimed at a widget).
TEST_F(InputRouterTest, APressGoesThroughThePlacesInTheirOrder)
{
    NotingWindow window(host, seen);
    const auto program = InputRouter::hook(Place::ProgramKeys, nullptr, noting(seen, "program"));
    const auto controls = InputRouter::hook(Place::Controls, &window, noting(seen, "controls"));
    const auto guard = InputRouter::hook(Place::Guard, &window, noting(seen, "guard"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(seen.join(u','), "guard,controls,program,preview,guard,focus widget");
}

struct TakenCase
{
    const char* name;
    Place takenAt;
    QStringList seen;
};

class TakenAt : public InputRouterTest, public ::testing::WithParamInterface<TakenCase>
{
};

// The first place that takes a key ends its way.
TEST_P(TakenAt, NothingAfterThePlaceThatTakesAKeySeesIt)
{
    NotingWindow window(host, seen);
    const Place at = GetParam().takenAt;
    const auto guard =
        InputRouter::hook(Place::Guard, &window, noting(seen, "guard", at == Place::Guard));
    const auto controls = InputRouter::hook(Place::Controls, &window,
                                            noting(seen, "controls", at == Place::Controls));
    const auto program = InputRouter::hook(Place::ProgramKeys, nullptr,
                                           noting(seen, "program", at == Place::ProgramKeys));
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(seen.join(u','), GetParam().seen.join(u','));
}

INSTANTIATE_TEST_SUITE_P(
    Places, TakenAt,
    ::testing::Values(TakenCase{"Guard", Place::Guard, {"guard"}},
                      TakenCase{"Controls", Place::Controls, {"guard", "controls"}},
                      TakenCase{
                          "ProgramKeys", Place::ProgramKeys, {"guard", "controls", "program"}}),
    CaseName());

// A window's filters see only its own input; the program's see every window's.
TEST_F(InputRouterTest, AWindowsFiltersSeeOnlyItsInputAndTheProgramsSeeEveryWindows)
{
    QStringList ignored;
    NotingWindow first(host, ignored);
    NotingWindow second(host, ignored);
    const auto mine = InputRouter::hook(Place::Controls, &first, noting(seen, "first's"));
    const auto every = InputRouter::hook(Place::ProgramKeys, nullptr, noting(seen, "program"));
    QTest::keyClick(second.windowHandle(), Qt::Key_A);
    QTest::keyClick(first.windowHandle(), Qt::Key_A);
    EXPECT_EQ(seen.join(u','), "program,first's,program");
}

// A key sent straight to a widget, not through its window, is the guard's
// alone; the other places see only what the windowing system delivers.
TEST_F(InputRouterTest, AKeySentStraightToAWidgetIsSeenByTheGuardAlone)
{
    NotingWindow window(host, seen);
    const auto guard = InputRouter::hook(Place::Guard, &window, noting(seen, "guard"));
    const auto controls = InputRouter::hook(Place::Controls, &window, noting(seen, "controls"));
    QTest::keyClick(window.focus, Qt::Key_Return);
    EXPECT_EQ(seen.join(u','), "guard,focus widget");
}

// Mouse buttons pressed on the window go through the places too (the guard
// holds back early clicks there).
TEST_F(InputRouterTest, AClickOnTheWindowGoesThroughThePlaces)
{
    NotingWindow window(host, seen);
    int presses = 0;
    const auto guard = InputRouter::hook(Place::Guard, &window, [&](Window&, QEvent& event) {
        presses += event.type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    });
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(presses, 1);
}

// A filter may unhook itself or another on the way, or close its window: the
// unhooked see nothing more, and a window gone takes its key with it.
TEST_F(InputRouterTest, AFilterMayUnhookOthersOrCloseItsWindow)
{
    auto window = std::make_unique<NotingWindow>(host, seen);
    std::unique_ptr<InputRouter::Hook> later =
        InputRouter::hook(Place::ProgramKeys, nullptr, noting(seen, "later"));
    std::unique_ptr<InputRouter::Hook> first;
    first = InputRouter::hook(Place::Controls, window.get(), [&](Window&, QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        seen << QStringLiteral("first");
        later.reset();
        first.reset();
        return false;
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    EXPECT_EQ(seen.join(u','), "first,preview,focus widget,preview,focus widget");

    seen.clear();
    const auto closing = InputRouter::hook(Place::Guard, window.get(), [&](Window&, QEvent& event) {
        if (event.type() == QEvent::KeyPress)
            window.reset();
        return false;
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &press);
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(seen.isEmpty());
}
