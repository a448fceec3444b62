#include "app/program.h"
#include "platform/display/display_scale.h"
#include "screens/reader/view_control.h"
#include "screens/windows/screen_context.h"
#include "state/view_settings.h"
#include "support/game_fixture.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

namespace {

struct KeptScale
{
    const char* name;
    const char* stored;
    qreal scale;
};

class ProgramAtAKeptScale : public ::testing::TestWithParam<KeptScale>
{
protected:
    ~ProgramAtAKeptScale() override { display_scale::setScale(1); }
};

} // namespace

// The scale kept from the last run is set as the program starts, before any
// game window: the windows opened then draw their text at it, as they do
// after the keys. (QApplication's own ratio is worked out at the first ask
// and kept, so taken from it the text stayed at the resolution of scale 1.)
TEST_P(ProgramAtAKeptScale, TextIsDrawnAtTheScale)
{
    GameFixture fixture;
    ASSERT_TRUE(fixture.store()
                    .writeSettings(kApplication, kViewSection,
                                   {{kKeyScale, QString::fromLatin1(GetParam().stored)}})
                    .ok());
    const qreal base = QGuiApplication::primaryScreen()->devicePixelRatio();
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    ViewControl view(fixture.store());

    setUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()), context, view);
    EXPECT_DOUBLE_EQ(context.textPixelRatio, base);
    view.start();

    EXPECT_DOUBLE_EQ(display_scale::scale(), GetParam().scale);
    EXPECT_DOUBLE_EQ(context.textPixelRatio, base * GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, ProgramAtAKeptScale,
                         ::testing::Values(KeptScale{"Two", "2", 2},
                                           KeptScale{"OneAndAHalf", "1.5", 1.5},
                                           KeptScale{"Four", "4", 4}),
                         [](const ::testing::TestParamInfo<KeptScale>& kept) {
                             return std::string(kept.param.name);
                         });
