// A picture file with any contents loaded as the scene loads it, then laid
// keyed, scaled and mirrored over a surface.

#include "fuzz_support.h"
#include "platform/display/picture_loader.h"
#include "platform/display/surface.h"
#include "present/draw_transparent.h"
#include "present/scene_geometry.h"

#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("img/back01"), fuzz::bytesOf(data, size));
    const Result<Picture> loaded = loadPictureFile(path, kMaxScenePictureBytes);
    if (!loaded) {
        if (loaded.error().isEmpty())
            std::abort();
        return 0;
    }
    const Picture& picture = loaded.value();
    if (picture.isEmpty() || picture.image.sizeInBytes() > kMaxScenePictureBytes)
        std::abort();
    if (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide)
        std::abort();
    // Small pictures are drawn as the compositor draws them; huge ones only
    // cost time.
    if (qint64(picture.width()) * picture.height() <= 1024 * 1024) {
        Surface surface(QSize(600, 400), Qt::black);
        const QRgb key = qRgb(255, 0, 128);
        DrawTransparent(surface, 0, 0, 600, 400, picture, key);
        DrawTransparent(surface, 200, 0, 200, 400, picture, key);
        DrawTransparent(surface, 400, 0, -200, 400, picture, key);
    }
    return 0;
}
