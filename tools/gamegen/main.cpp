// Generates the demo game's pictures and sounds and the player's window art.
// Run as: lumieno_gamegen <repo-root>. Output is fully deterministic, so the
// committed files only change when the drawing code does.

#include "backgrounds.h"
#include "event_pictures.h"
#include "image_output.h"
#include "sounds.h"
#include "sprites.h"
#include "window_art.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace gamegen;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumieno_gamegen <repo-root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString img = root.filePath("game/img");
    const QString snd = root.filePath("game/snd");
    const QString assets = root.filePath("assets");
    for (const QString& dir : {img, snd, assets}) {
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "gamegen: cannot create %s\n", qPrintable(dir));
            return 1;
        }
    }

    for (int n = 1; n <= kBackgroundCount; ++n)
        saveJpeg(paintBackground(n), img + QString::asprintf("/back%02d", n));
    for (int n = 1; n <= kEventPictureCount; ++n) {
        const QImage picture = paintEventPicture(n);
        const QString path = img + QString::asprintf("/pibent%02d", n);
        // Pictures laid over the scene keep their key colour exact.
        if (keyedEventPicture(n))
            saveLossless(picture, path);
        else
            saveJpeg(picture, path);
    }
    for (const SpriteEntry& sprite : paintSprites())
        saveLossless(sprite.image, img + "/" + sprite.fileName);
    writeSounds(snd);
    writeWindowArt(assets);
    std::printf("gamegen: wrote %s\n", qPrintable(root.absolutePath()));
    return 0;
}
