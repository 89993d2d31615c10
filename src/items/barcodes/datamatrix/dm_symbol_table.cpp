/*
 * Holds the size, region layout, mapping matrix and error-correction blocks of every ECC 200
 * symbol size, in the order of the TECC200Size values, with a zero row for autosize at index 0. A
 * compile-time check tests each row for internal agreement, so an edit that breaks the geometry or
 * the block split stops the build. ECC200SymbolParams exposes the table as a read-only span that
 * can be indexed by a size's numeric value.
 */
#include <array>

#include "items/barcodes/datamatrix/dm_types.h"

namespace Kel::Datamatrix {
namespace {

using S = TECC200Size;

// clang-format off
constexpr std::array<TECC200SymbolParam, kECC200SizeCount> kParams = {{
    //  size              rows cols  reg.rows cols  v  h  map.rows cols  data   ecc  blk.data ecc  blocks
    {S::ecc200_Autosize,     0,   0,   0,  0,  0, 0,   0,   0,    0,   0,   0,  0,  0},
    {S::ecc200_10x10,       10,  10,   8,  8,  1, 1,   8,   8,    3,   5,   3,  5,  1},
    {S::ecc200_12x12,       12,  12,  10, 10,  1, 1,  10,  10,    5,   7,   5,  7,  1},
    {S::ecc200_14x14,       14,  14,  12, 12,  1, 1,  12,  12,    8,  10,   8, 10,  1},
    {S::ecc200_16x16,       16,  16,  14, 14,  1, 1,  14,  14,   12,  12,  12, 12,  1},
    {S::ecc200_18x18,       18,  18,  16, 16,  1, 1,  16,  16,   18,  14,  18, 14,  1},
    {S::ecc200_20x20,       20,  20,  18, 18,  1, 1,  18,  18,   22,  18,  22, 18,  1},
    {S::ecc200_22x22,       22,  22,  20, 20,  1, 1,  20,  20,   30,  20,  30, 20,  1},
    {S::ecc200_24x24,       24,  24,  22, 22,  1, 1,  22,  22,   36,  24,  36, 24,  1},
    {S::ecc200_26x26,       26,  26,  24, 24,  1, 1,  24,  24,   44,  28,  44, 28,  1},
    {S::ecc200_32x32,       32,  32,  14, 14,  2, 2,  28,  28,   62,  36,  62, 36,  1},
    {S::ecc200_36x36,       36,  36,  16, 16,  2, 2,  32,  32,   86,  42,  86, 42,  1},
    {S::ecc200_40x40,       40,  40,  18, 18,  2, 2,  36,  36,  114,  48, 114, 48,  1},
    {S::ecc200_44x44,       44,  44,  20, 20,  2, 2,  40,  40,  144,  56, 144, 56,  1},
    {S::ecc200_48x48,       48,  48,  22, 22,  2, 2,  44,  44,  174,  68, 174, 68,  1},
    {S::ecc200_52x52,       52,  52,  24, 24,  2, 2,  48,  48,  204,  84, 102, 42,  2},
    {S::ecc200_64x64,       64,  64,  14, 14,  4, 4,  56,  56,  280, 112, 140, 56,  2},
    {S::ecc200_72x72,       72,  72,  16, 16,  4, 4,  64,  64,  368, 144,  92, 36,  4},
    {S::ecc200_80x80,       80,  80,  18, 18,  4, 4,  72,  72,  456, 192, 114, 48,  4},
    {S::ecc200_88x88,       88,  88,  20, 20,  4, 4,  80,  80,  576, 224, 144, 56,  4},
    {S::ecc200_96x96,       96,  96,  22, 22,  4, 4,  88,  88,  696, 272, 174, 68,  4},
    {S::ecc200_104x104,    104, 104,  24, 24,  4, 4,  96,  96,  816, 336, 136, 56,  6},
    {S::ecc200_120x120,    120, 120,  18, 18,  6, 6, 108, 108, 1050, 408, 175, 68,  6},
    {S::ecc200_132x132,    132, 132,  20, 20,  6, 6, 120, 120, 1304, 496, 163, 62,  8},
    {S::ecc200_144x144,    144, 144,  22, 22,  6, 6, 132, 132, 1558, 620, 156, 62, 10},
    {S::ecc200_8x18,         8,  18,   6, 16,  1, 1,   6,  16,    5,   7,   5,  7,  1},
    {S::ecc200_8x32,         8,  32,   6, 14,  1, 2,   6,  28,   10,  11,  10, 11,  1},
    {S::ecc200_12x26,       12,  26,  10, 24,  1, 1,  10,  24,   16,  14,  16, 14,  1},
    {S::ecc200_12x36,       12,  36,  10, 16,  1, 2,  10,  32,   22,  18,  22, 18,  1},
    {S::ecc200_16x36,       16,  36,  14, 16,  1, 2,  14,  32,   32,  24,  32, 24,  1},
    {S::ecc200_16x48,       16,  48,  14, 22,  1, 2,  14,  44,   49,  28,  49, 28,  1},
}};
// clang-format on

constexpr bool TableIsConsistent() {
    // Every row is checked; the autosize row only for its index.
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const auto& p = kParams[i];
        // Row i must describe size i, so that indexing by the size value finds the right row.
        if (static_cast<std::size_t>(p.Size) != i) return false;
        if (i == 0) continue;
        // Each region adds a two-module border: 52 x 52 is two regions of 24 + 2 in each
        // direction.
        if (p.Rows != p.RegionVCount * (p.RegionRows + 2) || p.Cols != p.RegionHCount * (p.RegionCols + 2)) return false;
        // For 144 x 144, six regions of 22 make a 132 x 132 matrix, 17424 modules, so 2178
        // codewords: 1558 data plus 620 error.
        if (p.MappingMatrixRows != p.RegionVCount * p.RegionRows ||
            p.MappingMatrixCols != p.RegionHCount * p.RegionCols)
            return false;
        // The mapping matrix holds the codewords, a corner of up to 4 modules spare.
        if (p.DataLength + p.ErrorLength != p.MappingMatrixRows * p.MappingMatrixCols / 8) return false;
        // The error codewords split evenly, as 52 x 52 has 2 blocks of 42. For 144 x 144, (1558 +
        // 9) / 10 gives 156 data codewords per block.
        if (p.BlockErrorLength * p.BlockCount != p.ErrorLength) return false;
        // Blocks share the data round robin: at most one codeword apart.
        if (p.BlockDataLength != (p.DataLength + p.BlockCount - 1) / p.BlockCount) return false;
    }
    return true;
}
// A failed check stops compilation instead of producing wrong symbols at run time.
static_assert(TableIsConsistent());

}  // namespace

// The span views a static table, so it stays valid for the whole program.
std::span<const TECC200SymbolParam> ECC200SymbolParams() { return kParams; }

}  // namespace Kel::Datamatrix
