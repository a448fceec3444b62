#pragma once

#include <QtGlobal>

namespace lumieno {

// The row kernels of colour-keyed drawing on 32-bit pixels (0xAARRGGBB). A
// pixel equal to the key in its 24 colour bits leaves the output alone; every
// other pixel is copied exactly.

// out[i] = in[i] for i in 0..count-1, key pixels left out.
void layKeyedRow(quint32* __restrict out, const quint32* __restrict in, int count, quint32 key);

// out[i] = in[-i] for i in 0..count-1 (the source read right to left: a
// mirror image), key pixels left out.
void layKeyedRowReversed(quint32* __restrict out, const quint32* __restrict in, int count,
                         quint32 key);

// out[i] = in[columns[i]] for i in 0..count-1 (a row stretched by a column
// map), key pixels left out.
void layKeyedRowMapped(quint32* __restrict out, const quint32* __restrict in,
                       const int* __restrict columns, int count, quint32 key);

} // namespace lumieno
