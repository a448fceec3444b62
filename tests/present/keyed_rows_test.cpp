/*
 * Checks each supported keyed-row kernel against a plain pixel-by-pixel model. A RowsCase gives a
 * block size and a pattern; Frame turns it into guarded input and output buffers, expectedOut
 * works out the result, and layKeyedRows must match it over the whole output buffer, guards
 * included. Both reading directions are run for each kernel. A last test covers how the kernel in
 * use is chosen and switched.
 */
#include "present/keyed_rows.h"

#include "support/case_name.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumieno;

namespace {

constexpr quint32 kKey = 0xFFFF0080u;
// Pixels beyond the block: a kernel that touches them is wrong.
constexpr quint32 kGuard = 0x12345678u;
// Wider than the largest step of 16 pixels, so a kernel that runs one step past either side of a
// row still lands in guards, where the comparison sees it.
constexpr int kMargin = 24;

// What a pattern puts at a pixel of the input: the key (with any alpha),
// colours one bit from it, black, and a gradient.
using Pattern = quint32 (*)(int i, int row);

quint32 mixed(int i, int row)
{
    // The case shifts from row to row, so key and near-key pixels meet different positions in a
    // kernel's step: row 0 begins with cases 0, 3, 6, 2 and row 1 with 5, 1, 4, 0.
    switch ((i * 3 + row * 5) % 7) {
    case 0:
        return kKey;
    case 1:
        return 0x00FF0080u; // the key with another alpha: still the key
    case 2:
        return 0xFFFF0081u;
    case 3:
        return 0xFFFE0080u;
    case 4:
        return 0xFFFF0180u;
    case 5:
        return 0xFF000000u;
    default:
        return 0xFF000000u | static_cast<quint32>(i * 977 + row * 131);
    }
}

quint32 allKey(int, int)
{
    return kKey;
}

quint32 noKey(int i, int row)
{
    return 0xFF000000u | static_cast<quint32>(i + row * 256 + 1);
}

// The key in runs, as around a sprite's figure.
quint32 runs(int i, int row)
{
    return ((i + row) / 5) % 2 == 0 ? kKey : noKey(i, row);
}

struct RowsCase
{
    const char* name;
    int columns;
    int rows;
    Pattern pattern;
};

// An output and an input with room around the block, filled with guards.
struct Frame
{
    // The two strides differ by 2, so a kernel that uses one for the other goes wrong from the
    // second row on. The block points into this frame's own vectors, so a copied Frame would still
    // refer to the buffers of the first.
    Frame(const RowsCase& c, bool reversed)
        : outStride(c.columns + 2 * kMargin + 3), inStride(c.columns + 2 * kMargin + 5),
          out(static_cast<size_t>(outStride * (c.rows + 2)), kGuard),
          in(static_cast<size_t>(inStride * (c.rows + 2)), kGuard)
    {
        for (int row = 0; row < c.rows; ++row)
            for (int i = 0; i < c.columns; ++i) {
                in[static_cast<size_t>((row + 1) * inStride + kMargin + i)] = c.pattern(i, row);
                out[static_cast<size_t>((row + 1) * outStride + kMargin + i)] =
                    0xFF000000u | static_cast<quint32>(row * 4096 + i);
            }
        block.out = out.data() + outStride + kMargin;
        block.outStride = outStride;
        // A reversed block starts at the last input pixel of its row and is read leftwards: with
        // 200 columns, output column 0 takes input column 199.
        block.in = in.data() + inStride + kMargin + (reversed ? c.columns - 1 : 0);
        block.inStride = inStride;
        block.columns = c.columns;
        block.rows = c.rows;
        block.reversed = reversed;
    }

    qsizetype outStride;
    qsizetype inStride;
    std::vector<quint32> out;
    std::vector<quint32> in;
    KeyedRows block;
};

// What the block must become, worked out pixel by pixel.
std::vector<quint32> expectedOut(const RowsCase& c, bool reversed)
{
    Frame frame(c, reversed);
    for (int row = 0; row < c.rows; ++row)
        for (int i = 0; i < c.columns; ++i) {
            const quint32 pixel = c.pattern(reversed ? c.columns - 1 - i : i, row);
            // The alpha byte is masked off, so 0x00FF0080 counts as the key and leaves the output
            // pixel as it was.
            if ((pixel & 0xFFFFFFu) != (kKey & 0xFFFFFFu))
                frame.block.out[row * frame.outStride + i] = pixel;
        }
    return frame.out;
}

class KeyedRowsTest : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(KeyedRowsTest, EveryKernelLaysExactlyWhatIsNotTheKey)
{
    const RowsCase& c = GetParam();
    for (const bool reversed : {false, true}) {
        const std::vector<quint32> expected = expectedOut(c, reversed);
        for (const KeyedKernel kernel : supportedKeyedKernels()) {
            Frame frame(c, reversed);
            layKeyedRows(kernel, frame.block, kKey);
            const std::string what = std::string(keyedKernelName(kernel)) +
                                     (reversed ? ", reversed" : ", left to right");
            ASSERT_EQ(frame.out.size(), expected.size());
            // The message turns the index back into block coordinates: with 8 columns the output
            // stride is 59, so index 83 is row 83 / 59 - 1 = 0, column 83 % 59 - 24 = 0.
            for (size_t at = 0; at < expected.size(); ++at)
                ASSERT_EQ(frame.out[at], expected[at])
                    << what << ": at row " << at / static_cast<size_t>(frame.outStride) - 1
                    << ", column "
                    << static_cast<int>(at % static_cast<size_t>(frame.outStride)) - kMargin;
        }
    }
}

// Widths around each kernel's step (8 and 16 pixels) and the sprite's and
// the scene's own.
INSTANTIATE_TEST_SUITE_P(
    Blocks, KeyedRowsTest,
    ::testing::Values(RowsCase{"none", 0, 3, mixed}, RowsCase{"onePixel", 1, 2, mixed},
                      RowsCase{"seven", 7, 3, mixed}, RowsCase{"eight", 8, 3, mixed},
                      RowsCase{"nine", 9, 3, mixed}, RowsCase{"fifteen", 15, 4, mixed},
                      RowsCase{"sixteen", 16, 4, mixed}, RowsCase{"seventeen", 17, 4, mixed},
                      RowsCase{"thirtyOne", 31, 5, mixed}, RowsCase{"sprite", 200, 6, mixed},
                      RowsCase{"spriteInRuns", 200, 6, runs}, RowsCase{"allKey", 45, 3, allKey},
                      RowsCase{"noKey", 45, 3, noKey}, RowsCase{"scene", 600, 2, mixed}),
    CaseName());

TEST(KeyedKernels, ThePortableOneIsAlwaysThereAndTheFastestIsUsed)
{
    const std::vector<KeyedKernel> kernels = supportedKeyedKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_EQ(kernels.front(), KeyedKernel::Portable);
    const KeyedKernel used = keyedKernel();
    EXPECT_EQ(used, kernels.back());
    useKeyedKernel(KeyedKernel::Portable);
    EXPECT_EQ(keyedKernel(), KeyedKernel::Portable);
    // The choice outlives this test, so the first kernel is put back for whatever runs next in the
    // process.
    useKeyedKernel(used);
    EXPECT_EQ(keyedKernel(), used);
}

} // namespace
