#pragma once

#include <cstdint>
#include <span>

#include "items/barcodes/datamatrix/dm_types.h"

namespace Kel::Datamatrix::detail {

// The standard's look-ahead test: the encodation that should take the data
// from pos on, given the mode the encoder is in. Counts are kept in twelfths
// of a codeword so that thirds and quarters add up exactly.
TKELEncodeMode LookAheadTest(std::span<const std::uint8_t> data, std::size_t pos, TKELEncodeMode current);

bool IsDigit(std::uint8_t c);

}  // namespace Kel::Datamatrix::detail
