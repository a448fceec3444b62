// Colour-keyed drawing and sprite placement side by side with the limits they
// are measured against: a plain memory copy of the same bytes, and the obvious
// way to do the same with Qt's own masks and painter.
#include "platform/display/surface.h"
#include "platform/host/sim_host.h"
#include "present/draw_transparent.h"
#include "present/keyed_rows.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "state/game_state.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

using namespace lumieno;

namespace {

const QRgb kKey = qRgb(255, 0, 128);

// A figure on a key-coloured ground, as a sprite is drawn: an ellipse of
// picture pixels with a few key-coloured holes, its edges at every column.
QImage keyedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / (width * 0.4);
            const double dy = (y - cy) / (height * 0.48);
            const bool figure = dx * dx + dy * dy < 1.0 && (x * 7 + y * 13) % 97 != 0;
            row[x] = figure ? qRgb(x % 256, y % 256, (x + y) % 256) : kKey;
        }
    }
    return image;
}

Surface makeScene()
{
    Surface scene(QSize(600, 400), Qt::black);
    scene.image().fill(qRgb(30, 60, 90));
    return scene;
}

void drawTransparent(benchmark::State& state, QSize pictureSize, int x, int width, int height)
{
    Surface scene = makeScene();
    const Picture picture =
        Picture::bitmap(keyedPicture(pictureSize.width(), pictureSize.height()));
    for (auto _ : state) {
        DrawTransparent(scene, x, 0, width, height, picture, kKey);
        benchmark::DoNotOptimize(scene.image().constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(std::abs(width)) * height * 4);
}

void BM_DrawTransparent_Sprite200x400(benchmark::State& state)
{
    drawTransparent(state, {200, 400}, 200, 200, 400);
}
BENCHMARK(BM_DrawTransparent_Sprite200x400);

void BM_DrawTransparent_SpriteMirrored200x400(benchmark::State& state)
{
    drawTransparent(state, {200, 400}, 200, -200, 400);
}
BENCHMARK(BM_DrawTransparent_SpriteMirrored200x400);

void BM_DrawTransparent_Overlay600x400(benchmark::State& state)
{
    drawTransparent(state, {600, 400}, 0, 600, 400);
}
BENCHMARK(BM_DrawTransparent_Overlay600x400);

void BM_DrawTransparent_OverlayStretched320x200To600x400(benchmark::State& state)
{
    drawTransparent(state, {320, 200}, 0, 600, 400);
}
BENCHMARK(BM_DrawTransparent_OverlayStretched320x200To600x400);

void BM_PlaceSprite(benchmark::State& state)
{
    SimHost host;
    GameState game;
    game.TransparentColor = kKey;
    game.CastCount = 0;
    game.CastCodes[0] = 5;
    MessageWindow messages(host, game);
    SceneCompositor scene(game, messages, QString());
    scene.back().image() = keyedPicture(600, 400);
    scene.chara(0).assignPicture(Picture::bitmap(keyedPicture(200, 400)));
    bool mirrored = false;
    for (auto _ : state) {
        // Plain and mirrored in turn, as a scene changes.
        benchmark::DoNotOptimize(scene.PlaceSprite(1, mirrored ? -5 : 5).error());
        mirrored = !mirrored;
    }
    state.SetBytesProcessed(state.iterations() * (600 + 200 + 600) * 400 * 4);
}
BENCHMARK(BM_PlaceSprite);

void memcpyBytes(benchmark::State& state, size_t bytes)
{
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(bytes));
}

// The bytes of one 200 x 400 sprite.
void BM_Memcpy_320000Bytes(benchmark::State& state)
{
    memcpyBytes(state, 200 * 400 * 4);
}
BENCHMARK(BM_Memcpy_320000Bytes);

// The bytes PlaceSprite's three block copies move: 600 x 400, 200 x 400 and
// 600 x 400 pixels.
void BM_Memcpy_PlaceSpriteCopies2240000Bytes(benchmark::State& state)
{
    memcpyBytes(state, (600 + 200 + 600) * 400 * 4);
}
BENCHMARK(BM_Memcpy_PlaceSpriteCopies2240000Bytes);

// The obvious Qt way: a one-bit mask made from the key colour, set on a
// pixmap, drawn with a painter.
void BM_QtWay_PixmapMask200x400(benchmark::State& state)
{
    Surface scene = makeScene();
    const QImage sprite = keyedPicture(200, 400);
    for (auto _ : state) {
        QPixmap pixmap = QPixmap::fromImage(sprite);
        // A mono image's set bits become the bitmap's cleared ones: masking the
        // key in gives the pixmap's transparent parts.
        pixmap.setMask(QBitmap::fromImage(sprite.createMaskFromColor(kKey, Qt::MaskInColor)));
        QPainter painter(&scene.image());
        painter.drawPixmap(200, 0, pixmap);
        painter.end();
        benchmark::DoNotOptimize(scene.image().constBits());
    }
    state.SetBytesProcessed(state.iterations() * 200 * 400 * 4);
}
BENCHMARK(BM_QtWay_PixmapMask200x400);

// The same with the key turned into alpha and the image drawn over.
void BM_QtWay_KeyToAlpha200x400(benchmark::State& state)
{
    Surface scene = makeScene();
    const QImage sprite = keyedPicture(200, 400);
    for (auto _ : state) {
        QImage withAlpha = sprite.convertToFormat(QImage::Format_ARGB32);
        withAlpha.setAlphaChannel(sprite.createMaskFromColor(kKey, Qt::MaskOutColor));
        QPainter painter(&scene.image());
        painter.drawImage(200, 0, withAlpha);
        painter.end();
        benchmark::DoNotOptimize(scene.image().constBits());
    }
    state.SetBytesProcessed(state.iterations() * 200 * 400 * 4);
}
BENCHMARK(BM_QtWay_KeyToAlpha200x400);

} // namespace

int main(int argc, char** argv)
{
    // Pixmaps need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The sprite, plain and mirrored, with each row kernel the processor runs
    // (the benchmarks above use the fastest, as the game does).
    const KeyedKernel fastest = keyedKernel();
    for (const KeyedKernel kernel : supportedKeyedKernels()) {
        const std::string name = keyedKernelName(kernel);
        for (const int width : {200, -200})
            benchmark::RegisterBenchmark(("BM_DrawTransparent_Sprite200x400" +
                                          std::string(width < 0 ? "Mirrored" : "") + "/" + name)
                                             .c_str(),
                                         [kernel, fastest, width](benchmark::State& state) {
                                             useKeyedKernel(kernel);
                                             drawTransparent(state, {200, 400}, 200, width, 400);
                                             useKeyedKernel(fastest);
                                         });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
