// Keeping a bookmark as the reader does with F5 (goal: under 30 ms): the
// picture of the window's content made and encoded, the page counted in its
// chapter's file, and the bookmark and its picture written, each flushed to
// the disk; at the last page of the demo game's first chapter, at scale 1
// and at scale 4, and at the last page of a generated chapter of 10,000
// pages. Beside it, each part alone: the picture, and the write.
//
// The bookmarks are written into a temporary folder of TMPDIR (or /tmp),
// flushed to the disk there as the config folder would be: run it where that
// is the same kind of disk as the reader's home.
//
//   lumieno_bench_bookmark [--benchmark_...]

#include "platform/display/display_scale.h"
#include "platform/host/sim_host.h"
#include "screens/reader/bookmark_controls.h"
#include "screens/reader/bookmark_picture.h"
#include "screens/reader/view_frame.h"
#include "screens/windows/game_window.h"
#include "screens/windows/screen_context.h"
#include "state/bookmark_shelf.h"
#include "state/game_state.h"
#include "state/reading_record.h"
#include "support/game_fixture.h"
#include "support/offscreen_screen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace lumieno;

namespace {

// The window at the last page of chapter 1, with the reader's record and
// bookmarks beside the store.
class AtTheLastPage
{
public:
    AtTheLastPage(qreal scale, int generatedPages)
    {
        display_scale::setScale(scale);
        context.textPixelRatio = qApp->devicePixelRatio();
        context.record = &record;
        context.bookmarks = &shelf;
        int line = 150; // the demo's chapter 1 ends with its 77th page there
        if (generatedPages > 0) {
            QStringList lines{QStringLiteral("B 1"), QStringLiteral("3 1"), QStringLiteral("5 1")};
            for (int page = 1; page <= generatedPages; ++page)
                lines << QStringLiteral("8 1 ,%1枚目の頁。,二行目もある。").arg(page);
            fixture.writeScenario(1, lines);
            for (const QString& picture : {QStringLiteral("back01"), QStringLiteral("ak01")})
                fixture.writeFile(QStringLiteral("img/") + picture,
                                  demoFile(QStringLiteral("img/") + picture));
            line = 3 + generatedPages;
        } else {
            fixture.host().setProgramFolder(QStringLiteral(LUMIENO_DEMO_GAME));
        }
        ResetGameState(fixture.state());
        fixture.state().MessageSpeed = 3;
        fixture.state().CurrentChapter = 1;
        fixture.state().ReplayMode = 1;
        window = std::make_unique<GameWindow>(context);
        window->show();
        window->load();
        window->runner().readToLine(line, {});
        if (!fixture.host().runUntil([this] { return window->runner().placeOfPage().has_value(); },
                                     600'000))
            throw std::runtime_error("the page is not reached");
        QCoreApplication::processEvents();
    }
    ~AtTheLastPage()
    {
        window->unload();
        window.reset();
        display_scale::setScale(1);
    }

    static QByteArray demoFile(const QString& name)
    {
        QFile file(QStringLiteral(LUMIENO_DEMO_GAME "/") + name);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no demo game");
        return file.readAll();
    }

    testing::GameFixture fixture;
    ReadingRecord record{fixture.store().pathBeside(kApplication, kReadingRecordSuffix)};
    BookmarkShelf shelf{fixture.store().pathBeside(kApplication, kBookmarkFolderSuffix)};
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    std::unique_ptr<GameWindow> window;
};

void keepQuick(benchmark::State& state, qreal scale, int generatedPages)
{
    AtTheLastPage at(scale, generatedPages);
    BookmarkControls& bookmarks = *at.window->bookmarks();
    for (auto _ : state) {
        if (!bookmarks.keepQuick())
            throw std::runtime_error("nothing to keep");
        at.fixture.host().runUntil([&] { return !bookmarks.isBusy(); });
    }
    state.counters["picture_bytes"] =
        static_cast<double>(at.shelf.pictureOf(BookmarkShelf::kQuickSlot).size());
}

void BM_KeepQuickDemoScale1(benchmark::State& state)
{
    keepQuick(state, 1, 0);
}
void BM_KeepQuickDemoScale4(benchmark::State& state)
{
    keepQuick(state, 4, 0);
}
void BM_KeepQuick10000Pages(benchmark::State& state)
{
    keepQuick(state, 1, 10'000);
}

// The picture alone: the window's content drawn, made small and encoded.
void BM_PictureScale1(benchmark::State& state)
{
    AtTheLastPage at(1, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bookmarkPictureBytes(bookmarkPicture(at.window->viewFrame().content())));
}

// The write alone: the bookmark and a picture of the usual size, flushed.
void BM_WriteSlot(benchmark::State& state)
{
    AtTheLastPage at(1, 0);
    const QByteArray picture =
        bookmarkPictureBytes(bookmarkPicture(at.window->viewFrame().content()));
    Bookmark bookmark;
    bookmark.place = *at.window->runner().placeOfPage();
    bookmark.page = 77;
    for (auto _ : state) {
        if (const Status kept = at.shelf.keep(1, bookmark, picture); !kept)
            throw std::runtime_error(kept.error().toStdString());
    }
}

BENCHMARK(BM_KeepQuickDemoScale1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepQuickDemoScale4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepQuick10000Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureScale1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSlot)->Unit(benchmark::kMillisecond);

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
