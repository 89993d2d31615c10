#pragma once

#include <cstdint>
#include <span>

#include "core/export.h"

// Enumerations are stored in drawings by ordinal: append only.
namespace Kel::Datamatrix {

enum class TKELEncodeMode : std::uint8_t { emASCII, emC40, emText, emX12, emEDIFACT, emBase256 };

// Position inside a C40 or Text triple: how many values are waiting.
enum class TTriByteState : std::uint8_t { tsReady, tsByte1, tsByte2 };

enum class TECC200Size : std::uint8_t {
    ecc200_Autosize,
    ecc200_10x10, ecc200_12x12, ecc200_14x14, ecc200_16x16, ecc200_18x18, ecc200_20x20,
    ecc200_22x22, ecc200_24x24, ecc200_26x26, ecc200_32x32, ecc200_36x36, ecc200_40x40,
    ecc200_44x44, ecc200_48x48, ecc200_52x52, ecc200_64x64, ecc200_72x72, ecc200_80x80,
    ecc200_88x88, ecc200_96x96, ecc200_104x104, ecc200_120x120, ecc200_132x132, ecc200_144x144,
    ecc200_8x18, ecc200_8x32, ecc200_12x26, ecc200_12x36, ecc200_16x36, ecc200_16x48,
};
inline constexpr int kECC200SizeCount = 31;
static_assert(static_cast<int>(TECC200Size::ecc200_16x48) + 1 == kECC200SizeCount);

enum class TECC200Shape : std::uint8_t { ecc200_Square, ecc200_Rectangle };

// One row of the ECC 200 symbol attribute table. Regions are the data
// regions (without their finder and timing border); the mapping matrix is all
// data regions put together.
struct TECC200SymbolParam {
    TECC200Size Size;
    int Rows;
    int Cols;
    int RegionRows;
    int RegionCols;
    int RegionVCount;
    int RegionHCount;
    int MappingMatrixRows;
    int MappingMatrixCols;
    int DataLength;
    int ErrorLength;
    int BlockDataLength;  // of the longest blocks
    int BlockErrorLength;
    int BlockCount;
};

// The table, indexed by the ordinal of TECC200Size (row 0, ecc200_Autosize, is all zero).
LAVIX_API std::span<const TECC200SymbolParam> ECC200SymbolParams();

}  // namespace Kel::Datamatrix
