#pragma once

#include <cstdint>

#include "core/export.h"

namespace Kel::Utils {

// To the nearest integer, an exact half to the even neighbour. This is the
// engine's rounding wherever nothing else is said. Values beyond the int64
// range saturate; NaN gives 0.
LAVIX_API std::int64_t Round(double value) noexcept;

// Half away from zero: trunc(x + 0.5) for x >= 0, trunc(x - 0.5) otherwise.
LAVIX_API std::int64_t MathRound(double value) noexcept;

// Truncate, then add one when the fraction is >= 0.5; a negative value is
// therefore truncated toward zero. Kept for callers whose stored values
// were made this way.
LAVIX_API std::int64_t KERound(double value) noexcept;

// Truncation toward zero with the same saturation as Round.
LAVIX_API std::int64_t Trunc(double value) noexcept;

}  // namespace Kel::Utils
