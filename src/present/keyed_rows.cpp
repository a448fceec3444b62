#include "keyed_rows.h"

// The loops work in blocks of eight pixels with a fixed inner trip count and a
// select done with masks, a shape the compiler turns into vector code at -O2.
// On x86-64 each kernel is also built for AVX2 and the better one is chosen
// when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define LUMIENO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef LUMIENO_VECTOR_CLONES
#define LUMIENO_VECTOR_CLONES
#endif

namespace lumieno {

namespace {

constexpr quint32 kColourBits = 0x00FFFFFFu;
constexpr int kBlock = 8;

// All ones where the output keeps its pixel.
inline quint32 keepMask(quint32 pixel, quint32 key)
{
    return 0u - static_cast<quint32>(((pixel ^ key) & kColourBits) == 0);
}

inline quint32 select(quint32 pixel, quint32 old, quint32 key)
{
    const quint32 keep = keepMask(pixel, key);
    return (pixel & ~keep) | (old & keep);
}

} // namespace

LUMIENO_VECTOR_CLONES
void layKeyedRow(quint32* __restrict out, const quint32* __restrict in, int count, quint32 key)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int k = 0; k < kBlock; ++k)
            out[i + k] = select(in[i + k], out[i + k], key);
    for (; i < count; ++i)
        out[i] = select(in[i], out[i], key);
}

LUMIENO_VECTOR_CLONES
void layKeyedRowReversed(quint32* __restrict out, const quint32* __restrict in, int count,
                         quint32 key)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int k = 0; k < kBlock; ++k)
            out[i + k] = select(in[-(i + k)], out[i + k], key);
    for (; i < count; ++i)
        out[i] = select(in[-i], out[i], key);
}

LUMIENO_VECTOR_CLONES
void layKeyedRowMapped(quint32* __restrict out, const quint32* __restrict in,
                       const int* __restrict columns, int count, quint32 key)
{
    for (int i = 0; i < count; ++i)
        out[i] = select(in[columns[i]], out[i], key);
}

} // namespace lumieno
