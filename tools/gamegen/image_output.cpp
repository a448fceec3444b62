/*
 * Makes blank canvases, turns painted pictures into key-colour ones and writes images to disk. A
 * keyed picture starts on transparentCanvas, goes through keyedFromAlpha and then needs a lossless
 * save, since JPEG would shift the exact key. A failed write ends the whole program with exit code
 * 1.
 */
#include "image_output.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace gamegen {

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

namespace {

int keyDistance(QRgb c)
{
    return std::abs(qRed(c) - 255) + std::abs(qGreen(c) - 0) + std::abs(qBlue(c) - 128);
}

void fail(const QString& path)
{
    std::fprintf(stderr, "gamegen: cannot write %s\n", qPrintable(path));
    std::exit(1);
}

} // namespace

QImage keyedFromAlpha(const QImage& painted)
{
    // Premultiplied colours are scaled by their alpha, so a half-covered white would read as grey;
    // straight ARGB gives back the painted colour.
    const QImage straight = painted.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB32);
    const QRgb key = kKeyColour.rgb();
    for (int y = 0; y < straight.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb c = src[x];
            if (qAlpha(c) < 128) {
                dst[x] = key;
                continue;
            }
            QRgb opaque = qRgb(qRed(c), qGreen(c), qBlue(c));
            // A pixel at (255, 0, 128) has distance 0 and becomes (191, 60, 96), which is 156 away
            // from the key.
            if (keyDistance(opaque) < 90)
                opaque = qRgb(qRed(c) * 3 / 4, qMin(255, qGreen(c) + 60), qBlue(c) * 3 / 4);
            dst[x] = opaque;
        }
    }
    return out;
}

void saveLossless(const QImage& image, const QString& path)
{
    if (!image.convertToFormat(QImage::Format_RGB32).save(path, "PNG"))
        fail(path);
}

void saveJpeg(const QImage& image, const QString& path)
{
    if (!image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 92))
        fail(path);
}

void savePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG"))
        fail(path);
}

} // namespace gamegen
