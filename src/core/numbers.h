#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/export.h"

namespace Kel::Utils {

// Distance between two points: exact when the points share a coordinate,
// otherwise the root of the 64-bit sum of squares, rounded.
LAVIX_API std::int64_t Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                std::int64_t y2) noexcept;
// Single-precision twin: the absolute difference unrounded when the points
// share a coordinate, otherwise the rounded root as a whole-numbered float.
LAVIX_API float Distance(float x1, float y1, float x2, float y2) noexcept;

// v between a and b inclusive, whichever is larger.
LAVIX_API bool ValInRange(std::int64_t v, std::int64_t a, std::int64_t b) noexcept;
LAVIX_API bool ValInRange(double v, double a, double b) noexcept;
// |a - b| < 0.0001.
LAVIX_API bool SamePoint(float a, float b) noexcept;

// Snaps v to the grid: ties and all negative values go toward zero. A grid
// of 0 or less leaves v unchanged.
LAVIX_API std::int64_t AdjustGrid(std::int64_t v, std::int64_t grid) noexcept;
// The next grid line strictly beyond v in the chosen direction, never below 0.
LAVIX_API std::int64_t AdjustGrid(std::int64_t v, std::int64_t grid, bool up) noexcept;

// a * b / c in double precision, rounded half away from zero; c = 0 gives -1.
LAVIX_API std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) noexcept;

// Screen positions between 96 dpi and another resolution.
LAVIX_API std::int32_t ScalePos(std::int32_t v, std::int32_t dpi) noexcept;
LAVIX_API std::int32_t RevScalePos(std::int32_t v, std::int32_t dpi) noexcept;
LAVIX_API float ScalePos(float v, std::int32_t dpi) noexcept;

// Middle element of the sorted values, or the mean of the two middle ones; 0 for none.
LAVIX_API double Median(std::span<const double> values);

// An unsigned 32-bit decimal number; anything else raises EKELError.
LAVIX_API std::uint32_t StrToCardinal(std::string_view text);

}  // namespace Kel::Utils
