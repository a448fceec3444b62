#include "keyed_rows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMIENO_X86_KERNELS 1
#endif

// The mapped rows are built for plain x86-64 and for AVX2, the better one
// chosen when the program starts.
#if defined(LUMIENO_X86_KERNELS) && defined(__has_attribute)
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

// The portable kernel: blocks of eight pixels with a fixed inner trip count
// and a select done with masks, a shape the compiler turns into vector code.
void layRowPortable(quint32* __restrict out, const quint32* __restrict in, int count, quint32 key)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int k = 0; k < kBlock; ++k)
            out[i + k] = select(in[i + k], out[i + k], key);
    for (; i < count; ++i)
        out[i] = select(in[i], out[i], key);
}

void layRowReversedPortable(quint32* __restrict out, const quint32* __restrict in, int count,
                            quint32 key)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int k = 0; k < kBlock; ++k)
            out[i + k] = select(in[-(i + k)], out[i + k], key);
    for (; i < count; ++i)
        out[i] = select(in[-i], out[i], key);
}

void layRowsPortable(quint32* out, qsizetype outStride, const quint32* in, qsizetype inStride,
                     int columns, int rows, bool reversed, quint32 key)
{
    for (int row = 0; row < rows; ++row, out += outStride, in += inStride) {
        if (reversed)
            layRowReversedPortable(out, in, columns, key);
        else
            layRowPortable(out, in, columns, key);
    }
}

#ifdef LUMIENO_X86_KERNELS

// Stores the eight pixels that are not the key (the output is never read).
// Shifted left by eight, a pixel keeps only its colour bits, so one compare
// with the key shifted alike tells the key: a step shorter than masking the
// difference, which the masked store's cost on some processors makes count.
__attribute__((target("avx2"))) inline void storeUnkeyed(quint32* at, __m256i pixels,
                                                         __m256i shiftedKey)
{
    const __m256i isKey = _mm256_cmpeq_epi32(_mm256_slli_epi32(pixels, 8), shiftedKey);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(at),
                           _mm256_xor_si256(isKey, _mm256_set1_epi32(-1)), pixels);
}

// AVX2: eight pixels a step, compared with the key and stored through a mask
// of the pixels that are not the key, so the output is never read. The rest
// of a row (fewer than eight) goes pixel by pixel.
__attribute__((target("avx2"))) void layRowsAvx2(quint32* out, qsizetype outStride,
                                                 const quint32* in, qsizetype inStride, int columns,
                                                 int rows, bool reversed, quint32 key)
{
    const __m256i shiftedKey = _mm256_set1_epi32(static_cast<int>((key & kColourBits) << 8));
    // Lanes in reverse order, for a mirror image.
    const __m256i reverse = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int whole = columns & ~7;
    for (int row = 0; row < rows; ++row, out += outStride, in += inStride) {
        int i = 0;
        if (reversed) {
            for (; i < whole; i += 8) {
                storeUnkeyed(
                    out + i,
                    _mm256_permutevar8x32_epi32(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in - i - 7)), reverse),
                    shiftedKey);
            }
            for (; i < columns; ++i)
                out[i] = select(in[-i], out[i], key);
        } else {
            for (; i < whole; i += 8) {
                storeUnkeyed(out + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)),
                             shiftedKey);
            }
            for (; i < columns; ++i)
                out[i] = select(in[i], out[i], key);
        }
    }
}

#ifndef LUMIENO_NO_AVX512
// AVX-512: sixteen pixels a step, the comparison giving the store's mask
// directly; the rest of a row goes through the same masked load and store,
// so no pixel past the row is read or written.
__attribute__((target("avx512f"))) void layRowsAvx512(quint32* out, qsizetype outStride,
                                                      const quint32* in, qsizetype inStride,
                                                      int columns, int rows, bool reversed,
                                                      quint32 key)
{
    const __m512i colourKey = _mm512_set1_epi32(static_cast<int>(key & kColourBits));
    const __m512i colourBits = _mm512_set1_epi32(static_cast<int>(kColourBits));
    const __m512i reverse = _mm512_set_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const int whole = columns & ~15;
    const int rest = columns - whole;
    // The rest's lanes, and for a mirror image the lanes they are read from
    // (the top ones of a vector that ends at the rest's first pixel).
    const auto restLanes = static_cast<__mmask16>((1u << rest) - 1);
    const auto restSource = static_cast<__mmask16>(restLanes << (16 - rest));
    constexpr __mmask16 kAll = 0xFFFF;
    for (int row = 0; row < rows; ++row, out += outStride, in += inStride) {
        int i = 0;
        if (reversed) {
            for (; i < whole; i += 16) {
                const __m512i pixels =
                    _mm512_maskz_permutexvar_epi32(kAll, reverse, _mm512_loadu_si512(in - i - 15));
                _mm512_mask_storeu_epi32(
                    out + i,
                    _mm512_test_epi32_mask(_mm512_xor_si512(pixels, colourKey), colourBits),
                    pixels);
            }
            if (rest > 0) {
                const __m512i pixels = _mm512_maskz_permutexvar_epi32(
                    kAll, reverse, _mm512_maskz_loadu_epi32(restSource, in - i - 15));
                _mm512_mask_storeu_epi32(
                    out + i,
                    _mm512_mask_test_epi32_mask(restLanes, _mm512_xor_si512(pixels, colourKey),
                                                colourBits),
                    pixels);
            }
        } else {
            for (; i < whole; i += 16) {
                const __m512i pixels = _mm512_loadu_si512(in + i);
                _mm512_mask_storeu_epi32(
                    out + i,
                    _mm512_test_epi32_mask(_mm512_xor_si512(pixels, colourKey), colourBits),
                    pixels);
            }
            if (rest > 0) {
                const __m512i pixels = _mm512_maskz_loadu_epi32(restLanes, in + i);
                _mm512_mask_storeu_epi32(
                    out + i,
                    _mm512_mask_test_epi32_mask(restLanes, _mm512_xor_si512(pixels, colourKey),
                                                colourBits),
                    pixels);
            }
        }
    }
}
#endif

#endif // LUMIENO_X86_KERNELS

bool runs(KeyedKernel kernel)
{
    switch (kernel) {
    case KeyedKernel::Portable:
        return true;
#ifdef LUMIENO_X86_KERNELS
    case KeyedKernel::Avx2:
        return __builtin_cpu_supports("avx2");
#ifndef LUMIENO_NO_AVX512
    case KeyedKernel::Avx512:
        return __builtin_cpu_supports("avx512f");
#endif
#endif
    default:
        return false;
    }
}

KeyedKernel& chosenKernel()
{
    static KeyedKernel chosen = supportedKeyedKernels().back();
    return chosen;
}

} // namespace

std::vector<KeyedKernel> supportedKeyedKernels()
{
    std::vector<KeyedKernel> kernels;
    for (const KeyedKernel kernel : {KeyedKernel::Portable, KeyedKernel::Avx2, KeyedKernel::Avx512})
        if (runs(kernel))
            kernels.push_back(kernel);
    return kernels;
}

KeyedKernel keyedKernel()
{
    return chosenKernel();
}

void useKeyedKernel(KeyedKernel kernel)
{
    if (runs(kernel))
        chosenKernel() = kernel;
}

const char* keyedKernelName(KeyedKernel kernel)
{
    switch (kernel) {
    case KeyedKernel::Portable:
        return "portable";
    case KeyedKernel::Avx2:
        return "avx2";
    case KeyedKernel::Avx512:
        return "avx512";
    }
    return "?";
}

void layKeyedRows(const KeyedRows& block, quint32 key)
{
    layKeyedRows(chosenKernel(), block, key);
}

void layKeyedRows(KeyedKernel kernel, const KeyedRows& block, quint32 key)
{
    if (block.columns <= 0 || block.rows <= 0)
        return;
    // The kernels take the block's fields by value, so that no store into
    // the rows could change them.
    auto* lay = &layRowsPortable;
    switch (runs(kernel) ? kernel : KeyedKernel::Portable) {
#ifdef LUMIENO_X86_KERNELS
    case KeyedKernel::Avx2:
        lay = &layRowsAvx2;
        break;
#ifndef LUMIENO_NO_AVX512
    case KeyedKernel::Avx512:
        lay = &layRowsAvx512;
        break;
#endif
#endif
    default:
        break;
    }
    lay(block.out, block.outStride, block.in, block.inStride, block.columns, block.rows,
        block.reversed, key);
}

LUMIENO_VECTOR_CLONES
void layKeyedRowMapped(quint32* __restrict out, const quint32* __restrict in,
                       const int* __restrict columns, int count, quint32 key)
{
    for (int i = 0; i < count; ++i)
        out[i] = select(in[columns[i]], out[i], key);
}

} // namespace lumieno
