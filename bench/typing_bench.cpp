// The time to draw one typed character in the game window, from the text
// box's glyph to the window's backing store, at scale 1, at scale 4 and full
// screen at 4 (a 3840 x 2160 offscreen screen), and at fractional factors: the
// window at 1.5, full screen at the factor of a 1280 x 800 screen (800 / 521)
// and at that of this screen (2160 / 521). At a large scale only the
// character's cell is drawn and repainted, so the cost stays that of a cell.
#include "platform/display/display_scale.h"
#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "platform/host/sim_host.h"
#include "present/message_window.h"
#include "screens/reader/view_frame.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "support/game_fixture.h"
#include "support/offscreen_screen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lumieno;

namespace {

// Four full lines of full-width characters: 140 characters typed one by one.
QString longPage()
{
    const QString line = QString(35, QChar(0x6F22)); // 漢
    return QStringLiteral("1 アン,") + line + u',' + line + u',' + line + u',' + line;
}

// What a typed character has the text box repaint: the area it changed (as
// the program does), or the whole box, for comparison.
enum class Repaint
{
    Changed,
    WholeBox,
};

void typeOneCharacter(benchmark::State& state, qreal scale, bool fullScreen, Repaint repaint)
{
    testing::GameFixture fixture;
    fixture.state().MessageSpeed = 0; // a character every 50 ms
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    display_scale::setScale(scale);
    context.textPixelRatio = qApp->devicePixelRatio();
    {
        GameWindow window(context);
        window.show();
        if (fullScreen)
            window.viewFrame().setFullScreen(true);
        QCoreApplication::processEvents();
        MessageWindow& messages = window.runner().messages();
        for (auto _ : state) {
            if (!messages.isTyping()) {
                state.PauseTiming();
                messages.clear();
                messages.ShowMessage(longPage());
                fixture.host().runFor(0);
                QCoreApplication::processEvents();
                state.ResumeTiming();
            }
            fixture.host().runFor(50);
            // The paint the event loop would do a moment later, at once:
            // into the backing store and out to the screen.
            SurfaceView& box = window.msg1();
            box.repaint(repaint == Repaint::Changed ? box.surface().refreshedArea() : box.rect());
        }
        state.counters["window_px"] =
            static_cast<double>(window.width() * window.height()) * scale * scale;
        window.hide();
    }
    display_scale::setScale(1);
}

void BM_TypedCharacterScale1(benchmark::State& state)
{
    typeOneCharacter(state, 1, false, Repaint::Changed);
}
void BM_TypedCharacterScale4(benchmark::State& state)
{
    typeOneCharacter(state, 4, false, Repaint::Changed);
}
void BM_TypedCharacterFullScreen4(benchmark::State& state)
{
    typeOneCharacter(state, 4, true, Repaint::Changed);
}
void BM_TypedCharacterScale4WholeBox(benchmark::State& state)
{
    typeOneCharacter(state, 4, false, Repaint::WholeBox);
}
void BM_TypedCharacterScale1Point5(benchmark::State& state)
{
    typeOneCharacter(state, 1.5, false, Repaint::Changed);
}
void BM_TypedCharacterFullScreen1280x800Factor(benchmark::State& state)
{
    typeOneCharacter(state, 800.0 / 521, true, Repaint::Changed);
}
void BM_TypedCharacterFullScreen3840x2160Factor(benchmark::State& state)
{
    typeOneCharacter(state, 2160.0 / 521, true, Repaint::Changed);
}

BENCHMARK(BM_TypedCharacterScale1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterScale4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterFullScreen4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterScale4WholeBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterScale1Point5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterFullScreen1280x800Factor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterFullScreen3840x2160Factor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir configDir;
    qputenv("QT_QPA_PLATFORM", testing::offscreenPlatform("3840x2160", configDir.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
