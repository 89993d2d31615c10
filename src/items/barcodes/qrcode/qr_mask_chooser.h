#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "items/barcodes/qrcode/qr_byte_matrix.h"
#include "items/barcodes/qrcode/qr_types.h"

namespace Kel::Qrcode::detail {

// The penalty of each of the eight masks, computed on bit-packed rows and
// columns: the same sums as TMaskUtil's four rules on the built symbols, but
// without building eight matrices. `unmasked` is a finished symbol whose data
// cells (non-zero in isData) hold the unmasked bits; its format cells are
// rewritten for each mask.
std::array<int, 8> MaskPenalties(const TByteMatrix& unmasked, const std::vector<std::uint8_t>& isData,
                                 const TErrorCorrectionLevel& ecLevel);

}  // namespace Kel::Qrcode::detail
