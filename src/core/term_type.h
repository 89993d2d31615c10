#pragma once

// Line terminators: the marks drawn at the open ends of polylines, arcs,
// arrow lines and Bézier curves.

#include <cstdint>

namespace Kel::Types {

// Stored in files by ordinal: append only.
enum class TKELTermType : std::uint8_t {
    ttNone, ttCircle, ttFillCircle, ttArrow, ttFillArrow, ttSquare, ttFillSquare, ttRhombus,
    ttFillRhombus, ttLeftDia, ttRightDia, ttCross
};

// Terminator sizes in base units: 0.5 mm to 50 mm.
inline constexpr std::int32_t kMinTermSize = 500;
inline constexpr std::int32_t kMaxTermSize = 50000;

}  // namespace Kel::Types
