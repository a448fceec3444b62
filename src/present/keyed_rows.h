#pragma once

#include <QtGlobal>
#include <vector>

namespace lumieno {

// The row kernels of colour-keyed drawing on 32-bit pixels (0xAARRGGBB). A
// pixel equal to the key in its 24 colour bits leaves the output alone; every
// other pixel is copied exactly.

// A block of rows laid at once: `rows` rows of `columns` pixels, row r of
// the output at out + r * outStride, row r of the input at in + r * inStride
// (strides in pixels). Read left to right, or, reversed, right to left from
// in (in points at the rightmost pixel of each row's span: a mirror image).
struct KeyedRows
{
    quint32* out = nullptr;
    qsizetype outStride = 0;
    const quint32* in = nullptr;
    qsizetype inStride = 0;
    int columns = 0;
    int rows = 0;
    bool reversed = false;
};

// The ways this build lays keyed rows: plain C++ that the compiler turns into
// vector code for any x86-64 (SSE2), and hand-made kernels for AVX2 and
// AVX-512, which store only the pixels that are not the key.
enum class KeyedKernel
{
    Portable,
    Avx2,
    Avx512,
};

// The kernels this processor runs, Portable first and the fastest last.
std::vector<KeyedKernel> supportedKeyedKernels();
// The kernel the drawing uses: the fastest this processor runs, or the one
// given last to useKeyedKernel (tests and benchmarks compare them).
KeyedKernel keyedKernel();
void useKeyedKernel(KeyedKernel kernel);
const char* keyedKernelName(KeyedKernel kernel);

void layKeyedRows(const KeyedRows& block, quint32 key);
// The same with a given kernel, which the processor must run.
void layKeyedRows(KeyedKernel kernel, const KeyedRows& block, quint32 key);

// out[i] = in[columns[i]] for i in 0..count-1 (a row stretched by a column
// map), key pixels left out.
void layKeyedRowMapped(quint32* __restrict out, const quint32* __restrict in,
                       const int* __restrict columns, int count, quint32 key);

} // namespace lumieno
