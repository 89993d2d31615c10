#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/export.h"

namespace Kel::Pdf417 {

// The modules of a symbol, one byte per module (1 = bar), row after row.
// Each symbol row is one row here; its printed height is the item's business.
struct LAVIX_API TPdf417Matrix {
    int fWidth = 0;
    int fHeight = 0;
    std::vector<std::uint8_t> fModules;

    bool Bar(int aX, int aY) const {
        return fModules[static_cast<std::size_t>(aY) * fWidth + aX] != 0;
    }
};

// Lays out a sized symbol: start pattern, left row indicator, the data
// columns, right row indicator and stop pattern, or for the truncated form
// start, left indicator, data and a one-module stop bar.
LAVIX_API void LayoutSymbol(const std::uint16_t* aCodeWords, int aCols, int aRows,
                            int aErrorLevel, bool aTruncated, TPdf417Matrix& aMatrix);

}  // namespace Kel::Pdf417
