#pragma once

#include <cstdint>

namespace Kel::Persistence {

// The drawing format version this library writes.
inline constexpr std::int32_t kFormatVersion = 3200;
// Versions that added fields: the label angle, and the 64-bit drawing scale.
inline constexpr std::int32_t kVersionLabelAngle = 3100;
inline constexpr std::int32_t kVersionScale64 = 3200;

}  // namespace Kel::Persistence
