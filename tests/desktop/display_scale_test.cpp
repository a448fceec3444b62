#include "platform/display/display_scale.h"
#include "support/case_name.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qplatformwindow.h>

// The window scale rests on a private call of QtGui that sets a screen's own
// scale factor. These cases fail as soon as a Qt takes the call and leaves
// the screens, or the windows on them, at their old ratio.

namespace lumieno {
namespace {

struct ScaleCase
{
    const char* name;
    qreal scale;
};

class DisplayScale : public ::testing::TestWithParam<ScaleCase>
{
protected:
    ~DisplayScale() override { display_scale::setScale(1); }
};

TEST_P(DisplayScale, ThePrivateFactorScalesTheScreenAndTheWindowsOnIt)
{
    QScreen& screen = *QGuiApplication::primaryScreen();
    const qreal base = screen.devicePixelRatio();
    QWidget window;
    window.setFixedSize(100, 80);
    window.show();
    ASSERT_TRUE(window.windowHandle() && window.windowHandle()->handle());

    const qreal scale = GetParam().scale;
    display_scale::setScale(scale);

    EXPECT_DOUBLE_EQ(display_scale::scale(), scale);
    EXPECT_DOUBLE_EQ(screen.devicePixelRatio(), base * scale);
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), base * scale);
    EXPECT_DOUBLE_EQ(display_scale::baseRatio(screen), base);
    // The window keeps its size in logical pixels and takes that many more
    // pixels of the screen.
    EXPECT_EQ(window.size(), QSize(100, 80));
    EXPECT_EQ(window.windowHandle()->handle()->geometry().size(),
              (QSizeF(100, 80) * base * scale).toSize());
    // A window made now comes up at the scale as well.
    QWidget later;
    later.setFixedSize(50, 50);
    later.show();
    EXPECT_DOUBLE_EQ(later.devicePixelRatioF(), base * scale);

    display_scale::setScale(1);
    EXPECT_DOUBLE_EQ(screen.devicePixelRatio(), base);
    EXPECT_EQ(window.windowHandle()->handle()->geometry().size(),
              (QSizeF(100, 80) * base).toSize());
}

INSTANTIATE_TEST_SUITE_P(Scales, DisplayScale,
                         ::testing::Values(ScaleCase{"two", 2}, ScaleCase{"three", 3},
                                           ScaleCase{"four", 4},
                                           // The window's steps between whole scales.
                                           ScaleCase{"oneAndAQuarter", 1.25},
                                           ScaleCase{"oneAndAHalf", 1.5}),
                         CaseName());

} // namespace
} // namespace lumieno
