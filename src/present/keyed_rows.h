#pragma once

#include <QRgb>
#include <QtGlobal>

namespace lumieno {

// The row kernels of colour-keyed drawing on 32-bit pixels (0xAARRGGBB). A
// pixel equal to the key in its 24 colour bits leaves the output alone; every
// other pixel is copied exactly.
//
// The loops work in blocks of eight pixels with a fixed inner trip count and a
// select done with masks, a shape the compiler turns into vector code at -O2.

constexpr quint32 kColourBits = 0x00FFFFFFu;

// All ones where the output keeps its pixel.
inline quint32 keepMask(quint32 pixel, quint32 key)
{
    return 0u - static_cast<quint32>(((pixel ^ key) & kColourBits) == 0);
}

// out[i] = in[i] for i in 0..count-1, key pixels left out.
inline void layKeyedRow(quint32* __restrict out, const quint32* __restrict in, int count,
                        quint32 key)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int k = 0; k < 8; ++k) {
            const quint32 pixel = in[i + k];
            const quint32 keep = keepMask(pixel, key);
            out[i + k] = (pixel & ~keep) | (out[i + k] & keep);
        }
    }
    for (; i < count; ++i) {
        const quint32 pixel = in[i];
        const quint32 keep = keepMask(pixel, key);
        out[i] = (pixel & ~keep) | (out[i] & keep);
    }
}

// out[i] = in[-i] for i in 0..count-1 (the source read right to left: a
// mirror image), key pixels left out.
inline void layKeyedRowReversed(quint32* __restrict out, const quint32* __restrict in, int count,
                                quint32 key)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int k = 0; k < 8; ++k) {
            const quint32 pixel = in[-(i + k)];
            const quint32 keep = keepMask(pixel, key);
            out[i + k] = (pixel & ~keep) | (out[i + k] & keep);
        }
    }
    for (; i < count; ++i) {
        const quint32 pixel = in[-i];
        const quint32 keep = keepMask(pixel, key);
        out[i] = (pixel & ~keep) | (out[i] & keep);
    }
}

// out[i] = in[columns[i]] for i in 0..count-1 (a row stretched by a column
// map), key pixels left out.
inline void layKeyedRowMapped(quint32* __restrict out, const quint32* __restrict in,
                              const int* __restrict columns, int count, quint32 key)
{
    for (int i = 0; i < count; ++i) {
        const quint32 pixel = in[columns[i]];
        const quint32 keep = keepMask(pixel, key);
        out[i] = (pixel & ~keep) | (out[i] & keep);
    }
}

} // namespace lumieno
