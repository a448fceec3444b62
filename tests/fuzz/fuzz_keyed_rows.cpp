// A block of colour-keyed rows laid by every row kernel the processor runs:
// each must leave exactly what the portable kernel leaves, in the block and
// around it. The input gives the block's shape, the key, whether it is read
// reversed, then the input pixels (four bytes each) and the output's.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "present/keyed_rows.h"

using namespace lumieno;

namespace {

constexpr quint32 kGuard = 0xA5A55A5Au;
constexpr int kMargin = 17;

quint32 word(const uint8_t* data, size_t size, size_t& at)
{
    quint32 value = 0;
    for (int byte = 0; byte < 4; ++byte, ++at)
        value = (value << 8) | (at < size ? data[at] : 0u);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int columns = data[0] % 81;
    const int rows = 1 + data[1] % 4;
    const bool reversed = (data[2] & 1) != 0;
    // The key's colour often appears in the pixels when it is taken from them.
    size_t at = 4;
    const quint32 key = (data[3] & 1) ? 0xFFFF0080u : word(data, size, at);

    const qsizetype outStride = columns + 2 * kMargin + (data[2] >> 4);
    const qsizetype inStride = columns + 2 * kMargin + (data[2] >> 1 & 7);
    std::vector<quint32> in(static_cast<size_t>(inStride * (rows + 2)), kGuard);
    std::vector<quint32> out(static_cast<size_t>(outStride * (rows + 2)), kGuard);
    for (int row = 1; row <= rows; ++row)
        for (int i = 0; i < columns; ++i) {
            const quint32 pixel = word(data, size, at);
            // Bit 0 of the first byte asks for the key itself (any alpha).
            in[static_cast<size_t>(row * inStride + kMargin + i)] =
                (pixel >> 24 & 1) ? (key & 0x00FFFFFFu) | (pixel & 0xFF000000u) : pixel;
        }
    for (int row = 1; row <= rows; ++row)
        for (int i = 0; i < columns; ++i)
            out[static_cast<size_t>(row * outStride + kMargin + i)] = word(data, size, at);

    const auto lay = [&](KeyedKernel kernel) {
        std::vector<quint32> result = out;
        KeyedRows block;
        block.out = result.data() + outStride + kMargin;
        block.outStride = outStride;
        block.in = in.data() + inStride + kMargin + (reversed ? columns - 1 : 0);
        block.inStride = inStride;
        block.columns = columns;
        block.rows = rows;
        block.reversed = reversed;
        layKeyedRows(kernel, block, key);
        return result;
    };
    const std::vector<quint32> reference = lay(KeyedKernel::Portable);
    for (const KeyedKernel kernel : supportedKeyedKernels())
        if (lay(kernel) != reference)
            std::abort();
    return 0;
}
